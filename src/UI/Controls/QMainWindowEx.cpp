#include "QMainWindowEx.h"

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

QWidget* MakeTile(QWidget* pParent, const char* pszName, const char* pszSheet)
{
    QWidget* pTile = new (std::nothrow) QWidget(pParent);
    if (!pTile)
        return nullptr;
    pTile->setObjectName(QString::fromLatin1(pszName));
    pTile->setStyleSheet(QString::fromLatin1(pszSheet));
    pTile->setAttribute(Qt::WA_StyledBackground, true);
    return pTile;
}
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
        m_pTitleLeft = MakeTile(this, "maintitleleft",
                                "#maintitleleft{border-image: url(:/JAS/Resources/dialog/dialog_title_left.png);}");
        if (!m_pTitleLeft)
            return false;
        m_pTitleLeft->setFixedSize(6, kTitleHeight);
    }
    if (!m_pTitleRight) {
        m_pTitleRight = MakeTile(this, "maintitleright",
                                 "#maintitleright{border-image: url(:/JAS/Resources/dialog/dialog_title_right.png);}");
        if (!m_pTitleRight)
            return false;
        m_pTitleRight->setFixedSize(6, kTitleHeight);
    }
    if (!m_pContentLeft) {
        m_pContentLeft = MakeTile(this, "MainContentLeft", "#MainContentLeft{background-color:black;}");
        if (!m_pContentLeft)
            return false;
        m_pContentLeft->setFixedWidth(1);
        m_pContentLeft->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    if (!m_pContentMid) {
        m_pContentMid = MakeTile(this, "MainContentMid", kMidSheet);
        if (!m_pContentMid)
            return false;
        m_pContentMid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    if (!m_pContentRight) {
        m_pContentRight = MakeTile(this, "MianContentRight", "#MianContentRight{background-color:black;}");
        if (!m_pContentRight)
            return false;
        m_pContentRight->setFixedWidth(1);
        m_pContentRight->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    if (!m_pBottomLine) {
        m_pBottomLine = MakeTile(this, "Mainbottommidnon", "#Mainbottommidnon{background-color:black;}");
        if (!m_pBottomLine)
            return false;
        m_pBottomLine->setFixedHeight(1);
        m_pBottomLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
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
    if (!m_pTitleRow) {
        m_pTitleRow = new (std::nothrow) QHBoxLayout;
        if (!m_pTitleRow)
            return false;
        m_pTitleRow->setSpacing(0);
        m_pTitleRow->setContentsMargins(0, 0, 0, 0);
        m_pTitleRow->addWidget(m_pTitleLeft);
        m_pTitleRow->addWidget(pBar);
        m_pTitleRow->addWidget(m_pTitleRight);
    }
    if (!m_pContentRow) {
        m_pContentRow = new (std::nothrow) QHBoxLayout;
        if (!m_pContentRow)
            return false;
        m_pContentRow->setContentsMargins(0, 0, 0, 0);
        m_pContentRow->setSpacing(0);
        m_pContentRow->addWidget(m_pContentLeft);
        m_pContentRow->addWidget(m_pContentMid);
        m_pContentRow->addWidget(m_pContentRight);
    }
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
    if (pEvent && pEvent->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(pEvent);
}
