/*
 * Builds the options dialog, a list of page names beside a stack of pages, and carries the user's
 * edits to the configuration files. The constructor creates no controls, so InitWidget must
 * succeed before the dialog is shown. List row, m_pItems index and stack index are the same
 * number, and page switching relies on that. OK collects the edits of the pages into the shared
 * QLocalCfg store, writes both files and closes only if both writes succeed; Cancel closes without
 * touching the store.
 */
#include "QOptionsWidget.h"

#include "QBufferCfg.h"
#include "QFunction.h"
#include "QGeneralCfgWidget.h"
#include "QLocalCfg.h"
#include "QNetworkCfg.h"
#include "QPanelRelease.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QRecordingCfg.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <new>

namespace {

// The order must match the order in which InitLayout adds the pages to the stack. The macro only
// marks the names for translation; ItemText translates them at each call, so a language change
// takes effect.
const char* const kPageNames[QOptionsWidget::PageCount] = {
    QT_TRANSLATE_NOOP("QOptionsWidget", "General"),
    QT_TRANSLATE_NOOP("QOptionsWidget", "Recording"),
    QT_TRANSLATE_NOOP("QOptionsWidget", "Network"),
    QT_TRANSLATE_NOOP("QOptionsWidget", "Buffer"),
};

// Turns the std::bad_alloc of a page constructor into null, so that InitCtrl can test pages and
// plain Qt widgets alike. The page has no parent until the stack takes it.
template <class T>
T* NewPage()
{
    try {
        return new T(nullptr);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

QOptionsWidget::QOptionsWidget(QWidget* parent, int nBottomStyle)
    : QDialogEx(nBottomStyle, parent)
{
}

QOptionsWidget::~QOptionsWidget()
{
    Release();
}

bool QOptionsWidget::InitWidget(bool bRecording, long lCameraID, bool bNetworkPage, int nLanguage)
{
    // These are set before the build because InitCtrl already reads them: the language goes to the
    // recording page, and the recording flag decides whether that page's row is hidden.
    m_bRecording = bRecording;
    m_lCameraID = lCameraID;
    m_nLanguage = nLanguage;
    if (!InitCtrl() || !InitLayout() || !InitSignals()) {
        Release();
        return false;
    }
    QString strTitle = tr("Option");
    SetTitleText(strTitle);
    if (m_pNetworkPage) {
        m_pNetworkPage->SetCurCameraID(lCameraID);
        if (bNetworkPage) {
            // The network page gets its camera first, so its bandwidth block is already shown or
            // hidden when the page is opened directly.
            m_pPageList->setCurrentItem(m_pItems[PageNetwork]);
            m_pPageStack->setCurrentWidget(m_pNetworkPage);
        }
    }
    return true;
}

bool QOptionsWidget::InitCtrl()
{
    if (!(m_pPageList = new (std::nothrow) QListWidget()))
        return false;
    if (!(m_pGeneralPage = NewPage<QGeneralCfgWidget>()))
        return false;
    // NewPage passes only a parent, and this page also needs the language, so it has its own try
    // block.
    try {
        m_pRecordingPage = new QRecordingCfg(nullptr, m_nLanguage);
    } catch (const std::bad_alloc&) {
        m_pRecordingPage = nullptr;
        return false;
    }
    if (!(m_pNetworkPage = NewPage<QNetworkCfg>()) || !(m_pBufferPage = NewPage<QBufferCfg>()))
        return false;
    if (!(m_pOKBtn = new (std::nothrow) QPushButtonExColor()) || !(m_pCancelBtn = new (std::nothrow) QPushButtonEx()))
        return false;
    if (!(m_pPageStack = new (std::nothrow) QStackedWidget()) || !(m_pOuterLayout = new (std::nothrow) QVBoxLayout()) ||
        !(m_pBottomLayout = new (std::nothrow) QHBoxLayout()) || !(m_pBottomBar = new (std::nothrow) QWidget()))
        return false;
    m_pBottomBar->setFixedHeight(42);
    m_pBottomBar->setStyleSheet(QStringLiteral("border:1px solid #f4f4f4"));
    if (!(m_pMainLayout = new (std::nothrow) QHBoxLayout()))
        return false;
    if (!InitOptionsList())
        return false;
    m_pCancelBtn->setText(tr("Cancel"));
    m_pOKBtn->setText(tr("OK"));
    m_pOKBtn->setFixedSize(90, 30);
    m_pCancelBtn->setFixedSize(90, 30);
    m_pPageList->setFixedWidth(200);
    return true;
}

QString QOptionsWidget::ItemText(int nPage) const
{
    return QStringLiteral("     ") + tr(kPageNames[nPage]);
}

bool QOptionsWidget::InitOptionsList()
{
    if (!m_pPageList)
        return false;
    m_pPageList->setStyleSheet(QStringLiteral(
        "QListWidget{color:#666666;font-size:15px;font-family: FZShuSong-Z01S;background:#f4f4f4;outline:0px;}"
        "                                  QListWidget::item:selected {color:#666666;background: rgb(255, 255, "
        "255);}"));
    m_pPageList->setFrameShape(QFrame::NoFrame);
    m_pPageList->setGridSize(QSize(0, 45));
    for (int i = 0; i < PageCount; ++i) {
        m_pItems[i] = new (std::nothrow) QListWidgetItem(ItemText(i));
        if (!m_pItems[i])
            return false;
        m_pItems[i]->setSizeHint(QSize(110, 45));
        m_pPageList->addItem(m_pItems[i]);
    }
    // Its options are in use while the camera records; the page stays in
    // the stack so that row i keeps showing page i.
    if (m_bRecording)
        m_pItems[PageRecording]->setHidden(true);
    // The row signal is not connected yet, so this selects only the list row; InitLayout brings
    // the matching page to the front.
    m_pPageList->setCurrentItem(m_pItems[PageGeneral]);
    return true;
}

bool QOptionsWidget::InitLayout()
{
    // The order of these calls fixes the stack indexes 0 to 3. Adding a page also makes the stack
    // its parent.
    m_pPageStack->addWidget(m_pGeneralPage);
    m_pPageStack->addWidget(m_pRecordingPage);
    m_pPageStack->addWidget(m_pNetworkPage);
    m_pPageStack->addWidget(m_pBufferPage);

    m_pBottomLayout->addStretch();
    m_pBottomLayout->addWidget(m_pOKBtn);
    m_pBottomLayout->addWidget(m_pCancelBtn);
    m_pBottomLayout->addSpacing(10);
    m_pBottomLayout->setContentsMargins(0, 0, 0, 0);
    m_pBottomBar->setLayout(m_pBottomLayout);

    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->addWidget(m_pPageList);
    m_pMainLayout->addWidget(m_pPageStack);

    m_pOuterLayout->setContentsMargins(0, 0, 0, 0);
    m_pOuterLayout->setSpacing(0);
    m_pOuterLayout->addLayout(m_pMainLayout);
    m_pOuterLayout->addWidget(m_pBottomBar);
    SetLayoutEx(m_pOuterLayout);

    m_pPageStack->setCurrentWidget(m_pGeneralPage);
    setFixedSize(720, 520);
    return true;
}

bool QOptionsWidget::InitSignals()
{
    // The first connection that fails ends the chain and makes InitWidget fail, so the dialog
    // never opens with a dead button or list.
    return connect(m_pCancelBtn, &QPushButton::clicked, this, &QOptionsWidget::OnBtnCancel) &&
           connect(m_pOKBtn, &QPushButton::clicked, this, &QOptionsWidget::OnBtnOK) &&
           connect(m_pPageList, &QListWidget::currentRowChanged, this, &QOptionsWidget::ListOptionsRowChanged);
}

bool QOptionsWidget::InitOptionsTree()
{
    return true;
}

void QOptionsWidget::ListOptionsRowChanged(int nIndex)
{
    if (m_pPageStack)
        m_pPageStack->setCurrentIndex(nIndex);
}

void QOptionsWidget::OnBtnOK()
{
    if (!m_pGeneralPage || !m_pRecordingPage || !m_pNetworkPage || !m_pBufferPage)
        return;
    // A hidden Recording page (the camera records with its options) is
    // neither checked nor saved.
    if (!m_bRecording && !m_pRecordingPage->CheckPath())
        return;
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg)
        return;
    // The pages write into the store, which recording and capture read and
    // the program writes at exit. Edits that cannot be saved leave it again,
    // so that a Cancel after this OK drops them as well.
    const QLocalCfgValues before = pCfg->GetValues();
    m_pGeneralPage->SaveCfgInfo();
    if (!m_bRecording)
        m_pRecordingPage->SaveCfgInfo();
    m_pNetworkPage->SaveCfgInfo();
    m_pBufferPage->SaveCfgInfo();

    // Both files are attempted even if the first fails, so one message can name both.
    QStringList failed;
    if (!pCfg->SaveDataToIniFile())
        failed << QStringLiteral("LocalConfig.ini");
    if (!pCfg->SaveLangDataToIniFile())
        failed << QStringLiteral("LangConfig.ini");
    if (!failed.isEmpty()) {
        // The old values go back before the message appears, and the dialog stays open with the
        // edits still in its controls for another try.
        pCfg->SetValues(before);
        QFunction::ShowMessage(this, tr("Failed to save the options."),
                               tr("Could not write %1 in the program directory.").arg(failed.join(QStringLiteral(", "))),
                               QString(), 1);
        return;
    }
    accept();
}

void QOptionsWidget::OnBtnCancel()
{
    reject();
}

void QOptionsWidget::changeEvent(QEvent* e)
{
    QDialogEx::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QOptionsWidget::RefreshWidgetInfo()
{
    QString strTitle = tr("Option");
    SetTitleText(strTitle);
    if (!m_pOKBtn || !m_pCancelBtn)
        return;
    // A language change can arrive before InitWidget has run or after a failed build, when the
    // items are null. Checking them all first avoids renewing only part of the texts.
    for (int i = 0; i < PageCount; ++i)
        if (!m_pItems[i])
            return;
    m_pOKBtn->setText(tr("OK"));
    m_pCancelBtn->setText(tr("Cancel"));
    for (int i = 0; i < PageCount; ++i)
        m_pItems[i]->setText(ItemText(i));
}

void QOptionsWidget::Release()
{
    // Pages, buttons and the bottom bar belong to the dialog once laid out;
    // what a failed build left unparented is freed here.
    for (int i = 0; i < PageCount; ++i) {
        if (m_pItems[i] && !m_pItems[i]->listWidget())
            delete m_pItems[i];
        m_pItems[i] = nullptr;
    }
    ReleaseOrphans(m_pMainLayout, m_pBottomLayout, m_pOuterLayout, m_pGeneralPage, m_pRecordingPage, m_pNetworkPage,
                   m_pBufferPage, m_pOKBtn, m_pCancelBtn, m_pPageStack, m_pBottomBar, m_pPageList);
}
