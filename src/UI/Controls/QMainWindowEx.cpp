#include "QMainWindowEx.h"

#include "QFrameParts.h"
#include "QTitleBar.h"
#include "QUbuntuCheck.h"
#ifdef JAS_EDITION_MAIN
#include "QTitleBarUbuntu.h"
#endif

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <new>

namespace {
#ifdef JAS_EDITION_MAIN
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
    : QDialog(nullptr)
    , m_bShowMinBtn(bShowMinBtn)
#else
QMainWindowEx::QMainWindowEx(QWidget* parent)
    : QDialog(nullptr)
#endif
{
    // The window is always top level: the parent is not used.
    Q_UNUSED(parent);
    m_bUbuntu = QUbuntuCheck::IsUbuntu();
    setSizeGripEnabled(true);
    InitWidget();
}

QMainWindowEx::~QMainWindowEx() = default;

bool QMainWindowEx::InitWidget()
{
    setObjectName(QStringLiteral("QMainWindowEx"));
    setStyleSheet(QStringLiteral("#QMainWindowEx{background-color:rgb(213, 213, 213);}"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    if (!CreateCtrl())
        return false;
    return CreateLayout();
}

bool QMainWindowEx::CreateCtrl()
{
#ifdef JAS_EDITION_MAIN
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
    if (!m_pContentLeft
        && !(m_pContentLeft = QFrameParts::NewSideLine(this, "MainContentLeft",
                                                       QStringLiteral("#MainContentLeft{background-color:black;}"))))
        return false;
    if (!m_pContentMid) {
        m_pContentMid = QFrameParts::NewTile(this, "MainContentMid", QString::fromLatin1(kMidSheet));
        if (!m_pContentMid)
            return false;
        m_pContentMid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    if (!m_pContentRight
        && !(m_pContentRight = QFrameParts::NewSideLine(this, "MianContentRight",
                                                        QStringLiteral("#MianContentRight{background-color:black;}"))))
        return false;
    if (!m_pBottomLine
        && !(m_pBottomLine = QFrameParts::NewBottomLine(this, "Mainbottommidnon",
                                                        QStringLiteral("#Mainbottommidnon{background-color:black;}"))))
        return false;
    return true;
}

bool QMainWindowEx::CreateLayout()
{
    QWidget* pBar = m_pTitleBar;
#ifdef JAS_EDITION_MAIN
    if (!pBar)
        pBar = m_pTitleBarUbuntu;
#endif
    if (!pBar)
        return false;
    if (!m_pTitleRow && !(m_pTitleRow = QFrameParts::NewRow(m_pTitleLeft, pBar, m_pTitleRight)))
        return false;
    if (!m_pContentRow && !(m_pContentRow = QFrameParts::NewRow(m_pContentLeft, m_pContentMid, m_pContentRight)))
        return false;
    if (!m_pMainLayout) {
        m_pMainLayout = new (std::nothrow) QVBoxLayout;
        if (!m_pMainLayout)
            return false;
        m_pMainLayout->setContentsMargins(0, 0, 0, 0);
        m_pMainLayout->setSpacing(0);
        m_pMainLayout->addLayout(m_pTitleRow);
        m_pMainLayout->addLayout(m_pContentRow);
        m_pMainLayout->addWidget(m_pBottomLine);
        setLayout(m_pMainLayout);
    }
    return true;
}

void QMainWindowEx::SetTitleText(QString& strTitle)
{
    if (m_pTitleBar)
        m_pTitleBar->SetTitleText(strTitle);
#ifdef JAS_EDITION_MAIN
    if (m_pTitleBarUbuntu)
        m_pTitleBarUbuntu->SetTitleText(strTitle);
#endif
    setWindowTitle(strTitle);
}

void QMainWindowEx::SetLayoutEx(QLayout* pLayout)
{
    if (!pLayout || !m_pContentMid)
        return;
    m_pContentMid->setLayout(pLayout);
}

#ifdef JAS_EDITION_MAIN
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

void QMainWindowEx::OnTitleButtonClicked(int nType)
{
    // No size grip while maximised.
    if (nType == 0)
        setSizeGripEnabled(false);
    else if (nType == 1)
        setSizeGripEnabled(true);
}

void QMainWindowEx::keyPressEvent(QKeyEvent* pEvent)
{
    if (QFrameParts::IsEscape(pEvent))
        return;
    QDialog::keyPressEvent(pEvent);
}
