// Entry point of the main program jas.
#include "QCamera.h"
#include "QFunction.h"
#include "QJasMainWindow.h"
#include "QJasStartup.h"
#include "QModalGuard.h"
#include "QSRRenderLibrary.h"
#include "QShowMessageDlg.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>

#include <cstdio>
#include <memory>
#include <new>

namespace {

// The styled message dialog behind QFunction::ShowMessage.
bool ShowStyledMessage(QWidget* pParent, const QString& strText, const QString& strDetails, const QString& strTitle,
                       int nType)
{
    // Becomes null if the parent is destroyed while the dialog runs, when pParent itself would
    // dangle.
    const QPointer<QWidget> parent(pParent);
    QShowMessageDlg* pNew = nullptr;
    try {
        pNew = new QShowMessageDlg(pParent, 0);
    } catch (const std::bad_alloc&) {
        // Without memory no message appears, but the parent is untouched, so the caller may go on.
        return true;
    }
    // The parent may delete the dialog while it runs (a Features page whose
    // camera is lost).
    QModalGuard<QShowMessageDlg> pDialog(pNew);
    pDialog->SetInfo(strText, strDetails, strTitle, nType);
    pDialog->exec(false);
    // False means only that a given parent has died; a call without a parent returns true.
    return !pParent || parent;
}

int Fail(const QString& strCause)
{
    std::fprintf(stderr, "jas: start-up failed: %s\n", qPrintable(strCause));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come first: the application path, the font and the icon below need the application
    // object.
    QApplication app(argc, argv);
    InitializeCodec();
    LoadApplicationFont(QCoreApplication::applicationDirPath());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/JAS/Resources/JAS.ico")));
    if (!InitJAS())
        return Fail(QStringLiteral("the utility singleton could not be created"));
    // The renderer and the message hook are set before the window exists, so they are in place
    // when InitWidget runs.
    QCamera::SetRenderInterface(QSRRenderLibrary::Instance());
    QFunction::SetMessageDialogHook(&ShowStyledMessage);

    std::unique_ptr<QJasMainWindow> pMainWindow(new (std::nothrow) QJasMainWindow(nullptr));
    if (!pMainWindow)
        return Fail(QStringLiteral("the main window could not be created"));
    if (!pMainWindow->InitWidget())
        return Fail(pMainWindow->InitError());
    pMainWindow->setVisible(true);
    pMainWindow->show();
    QApplication::exec();
    // ClearJAS runs while the window still exists; the window then goes before the application
    // object.
    ClearJAS();
    pMainWindow.reset();
    return 0;
}
