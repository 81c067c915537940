/*
 * Builds a frameless window out of a title bar, edge tiles, a content area and a bottom line. The
 * constructor finds out which title bar is wanted, then InitWidget has CreateCtrl make the parts
 * and CreateLayout arrange them, in that order because the layout takes the finished parts. At
 * most one title bar pointer is set, which is why later methods test for both kinds. Clicks on the
 * bar come back through OnTitleButtonClicked, which switches the size grip.
 */
#include "QMainWindowEx.h"

#include "QFrameParts.h"
#include "QTitleBar.h"
#include "QUbuntuCheck.h"
#ifdef JAS_EDITION_MAIN
#include "QTitleBarUbuntu.h"
#endif

#include <new>

namespace {
#ifdef JAS_EDITION_MAIN
// The title bar and the tiles at its ends share this height, so that they line up.
const int kTitleHeight = 34;
#else
const int kTitleHeight = 32;
#endif
#ifdef JAS_EDITION_IPCONFIG
const char* const kMidSheet = "#MainContentMid{background-color:rgb(255, 255, 255);}";
#else
const char* const kMidSheet = "#MainContentMid{background-color:rgb(244, 244, 244);}";
#endif
} // namespace

#ifdef JAS_EDITION_IPCONFIG
QMainWindowEx::QMainWindowEx(QWidget* parent, bool bShowMinBtn)
    : m_bShowMinBtn(bShowMinBtn)
#else
QMainWindowEx::QMainWindowEx(QWidget* parent)
#endif
{
    // The window is always top level: the parent is not used.
    Q_UNUSED(parent);
    // Has to be known before InitWidget, because CreateCtrl chooses the title bar by it.
    m_bUbuntu = QUbuntuCheck::IsUbuntu();
    setSizeGripEnabled(true);
    InitWidget();
}

QMainWindowEx::~QMainWindowEx() = default;

bool QMainWindowEx::InitWidget()
{
    setObjectName(QStringLiteral("QMainWindowEx"));
    setStyleSheet(QStringLiteral("#QMainWindowEx{background-color:rgb(213, 213, 213);}"));
    // Replaces the dialog's whole set of flags. The frameless flag drops the system's title bar,
    // while the other hints still offer the system menu, minimising and maximising to the window
    // manager.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    if (!CreateCtrl())
        return false;
    return CreateLayout();
}

// Makes the parts that do not exist yet and stops at the first failure. Parts made before that
// keep their pointers, so a further call skips them.
bool QMainWindowEx::CreateCtrl()
{
#ifdef JAS_EDITION_MAIN
    // The else after this block binds to the title bar test beyond the #endif. In the main edition
    // the two bars therefore exclude each other; in the other editions that test stands alone.
    if (m_bUbuntu) {
        if (!m_pTitleBarUbuntu) {
            m_pTitleBarUbuntu = new (std::nothrow) QTitleBarUbuntu(this);
            if (!m_pTitleBarUbuntu)
                return false;
            m_pTitleBarUbuntu->setParent(this);
            if (!connect(m_pTitleBarUbuntu, SIGNAL(SigTitleButtonClicked(int)), this, SLOT(OnTitleButtonClicked(int))))
                return false;
            m_pTitleBarUbuntu->setFixedHeight(kTitleHeight);
        }
    } else
#endif
    if (!m_pTitleBar) {
#ifdef JAS_EDITION_IPCONFIG
        m_pTitleBar = new (std::nothrow) QTitleBar(this, m_bShowMinBtn);
#else
        m_pTitleBar = new (std::nothrow) QTitleBar(this);
#endif
        if (!m_pTitleBar)
            return false;
        m_pTitleBar->setParent(this);
        if (!connect(m_pTitleBar, SIGNAL(SigTitleButtonClicked(int)), this, SLOT(OnTitleButtonClicked(int))))
            return false;
        m_pTitleBar->setFixedHeight(kTitleHeight);
    }
    if (!m_pTitleLeft) {
        m_pTitleLeft = QFrameParts::NewTile(
            this, "maintitleleft",
            QStringLiteral("#maintitleleft{border-image: url(:/JAS/Resources/dialog/dialog_title_left.png);}"));
        if (!m_pTitleLeft)
            return false;
        m_pTitleLeft->setFixedSize(6, kTitleHeight);
    }
    if (!m_pTitleRight) {
        m_pTitleRight = QFrameParts::NewTile(
            this, "maintitleright",
            QStringLiteral("#maintitleright{border-image: url(:/JAS/Resources/dialog/dialog_title_right.png);}"));
        if (!m_pTitleRight)
            return false;
        m_pTitleRight->setFixedSize(6, kTitleHeight);
    }
    // Each sheet selects by the name passed just before it, so a name and its selector have to be
    // changed together, letter by letter.
    if (!CreateContent("MainContentLeft", QStringLiteral("#MainContentLeft{background-color:black;}"), "MainContentMid",
                       QString::fromLatin1(kMidSheet), "MianContentRight",
                       QStringLiteral("#MianContentRight{background-color:black;}")))
        return false;
    if (!m_pBottomLine
        && !(m_pBottomLine = QFrameParts::NewBottomLine(this, "Mainbottommidnon",
                                                        QStringLiteral("#Mainbottommidnon{background-color:black;}"))))
        return false;
    return true;
}

bool QMainWindowEx::CreateLayout()
{
    // Either kind of bar is handled as a plain QWidget from here on. Null means that no bar was
    // made, and then there is nothing to arrange.
    QWidget* pBar = m_pTitleBar;
#ifdef JAS_EDITION_MAIN
    if (!pBar)
        pBar = m_pTitleBarUbuntu;
#endif
    if (!pBar)
        return false;
    return StackFrame(m_pTitleLeft, pBar, m_pTitleRight, nullptr);
}

void QMainWindowEx::SetTitleText(QString& strTitle)
{
    if (m_pTitleBar)
        m_pTitleBar->SetTitleText(strTitle);
#ifdef JAS_EDITION_MAIN
    if (m_pTitleBarUbuntu)
        m_pTitleBarUbuntu->SetTitleText(strTitle);
#endif
    // The bar inside the window draws the visible title; the system still needs this one, for
    // example for the task bar.
    setWindowTitle(strTitle);
}

#ifdef JAS_EDITION_MAIN
// Hands the menu to whichever bar exists and returns that bar's result. The result is null for a
// null menu or when there is no bar, so callers have to test it.
QImageButton* QMainWindowEx::AddTitleBarMenu(QString strText, QMenuEx* pMenu)
{
    if (!pMenu)
        return nullptr;
    if (m_pTitleBar)
        return m_pTitleBar->AddTitleBarMenu(strText, pMenu);
    if (m_pTitleBarUbuntu)
        return m_pTitleBarUbuntu->AddTitleBarMenu(strText, pMenu);
    return nullptr;
}
#endif

void QMainWindowEx::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
}

// Type 0 takes the grip away and type 1 brings it back; other types leave it as it is.
void QMainWindowEx::OnTitleButtonClicked(int nType)
{
    // No size grip while maximised.
    if (nType == 0)
        setSizeGripEnabled(false);
    else if (nType == 1)
        setSizeGripEnabled(true);
}
