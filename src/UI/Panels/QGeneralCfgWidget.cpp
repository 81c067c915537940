/*
 * Builds an options page with three level radio buttons and one check box, fills it from the
 * QLocalCfg store and writes it back on request. InitWidget runs the steps in a fixed order:
 * controls, layouts, signals, then Initialize, which needs the controls to exist. Later changes by
 * the user stay in the controls until SaveCfgInfo reads them. A language change sets the texts
 * again and leaves the choices alone.
 */
#include "QGeneralCfgWidget.h"

#include "QCheckBoxEx.h"
#include "QGroupBoxEx.h"
#include "QLocalCfg.h"
#include "QPanelRelease.h"
#include "QRadioButtonEx.h"

#include <QEvent>
#include <QVBoxLayout>

#include <new>

namespace {

// General/UserLevel in the store.
const int kLevelGuru = 0;
const int kLevelExpert = 1;
const int kLevelBeginner = 2;

} // namespace

QGeneralCfgWidget::QGeneralCfgWidget(QWidget* parent)
    : QWidget(parent)
{
    // InitWidget has already called Release when it returns false. That matters because C++ does
    // not run the destructor of an object whose constructor throws.
    if (!InitWidget())
        throw std::bad_alloc();
}

QGeneralCfgWidget::~QGeneralCfgWidget()
{
    Release();
}

bool QGeneralCfgWidget::InitWidget()
{
    if (!InitCtrl() || !InitLayout() || !InitSignals() || !Initialize()) {
        Release();
        return false;
    }
    return true;
}

bool QGeneralCfgWidget::InitCtrl()
{
    m_pUserLevelGroup = new (std::nothrow) QGroupBoxEx(this);
    if (!m_pUserLevelGroup)
        return false;
    m_pBeginnerRadio = new (std::nothrow) QRadioButtonEx(m_pUserLevelGroup, QRADIO_STYLE_DARK);
    m_pExpertRadio = new (std::nothrow) QRadioButtonEx(m_pUserLevelGroup, QRADIO_STYLE_DARK);
    m_pGuruRadio = new (std::nothrow) QRadioButtonEx(m_pUserLevelGroup, QRADIO_STYLE_DARK);
    m_pAppGroup = new (std::nothrow) QGroupBoxEx(this);
    if (!m_pBeginnerRadio || !m_pExpertRadio || !m_pGuruRadio || !m_pAppGroup)
        return false;
    m_pAutoRefreshCheck = new (std::nothrow) QCheckBoxEx(m_pAppGroup);
    if (!m_pAutoRefreshCheck)
        return false;
    // Texts go in after the last control is created, because RefreshWidgetInfo sets nothing at all
    // while one of them is null.
    RefreshWidgetInfo();
    return true;
}

bool QGeneralCfgWidget::InitLayout()
{
    m_pUserLevelLayout = new (std::nothrow) QVBoxLayout();
    m_pAppLayout = new (std::nothrow) QVBoxLayout();
    m_pPageLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pUserLevelLayout || !m_pAppLayout || !m_pPageLayout)
        return false;
    m_pUserLevelLayout->addWidget(m_pBeginnerRadio);
    m_pUserLevelLayout->addWidget(m_pExpertRadio);
    m_pUserLevelLayout->addWidget(m_pGuruRadio);
    m_pUserLevelGroup->setLayout(m_pUserLevelLayout);
    m_pAppLayout->addWidget(m_pAutoRefreshCheck);
    m_pAppGroup->setLayout(m_pAppLayout);
    m_pPageLayout->addWidget(m_pUserLevelGroup);
    m_pPageLayout->addWidget(m_pAppGroup);
    m_pPageLayout->addStretch();
    setLayout(m_pPageLayout);
    return true;
}

bool QGeneralCfgWidget::InitSignals()
{
    // Nothing is connected: the page does not react to clicks, and SaveCfgInfo reads the final
    // state of the controls.
    return true;
}

bool QGeneralCfgWidget::Initialize()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    // A missing store counts as success, so the page still opens, with no stored choice applied;
    // returning false here would make the constructor throw.
    if (!pCfg || !m_pBeginnerRadio || !m_pExpertRadio || !m_pGuruRadio || !m_pAutoRefreshCheck)
        return true;
    switch (pCfg->GetUserLevel()) {
    case kLevelExpert:
        m_pExpertRadio->setChecked(true);
        break;
    case kLevelGuru:
        m_pGuruRadio->setChecked(true);
        break;
    default:
        // Beginner, and any stored level outside the list: the first choice.
        m_pBeginnerRadio->setChecked(true);
        break;
    }
    // The check box labelled as camera list auto-refresh is backed by the store's AutoScanNewDev
    // value, here and in SaveCfgInfo.
    m_pAutoRefreshCheck->setChecked(pCfg->GetAutoScanNewDev());
    return true;
}

void QGeneralCfgWidget::SaveCfgInfo()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pBeginnerRadio || !m_pExpertRadio || !m_pGuruRadio || !m_pAutoRefreshCheck)
        return;
    // Starts at Beginner so that a page with no radio button checked still saves a listed level. A
    // stored 7, for example, is shown as Beginner by Initialize and saved back as 2.
    int nLevel = kLevelBeginner;
    if (m_pBeginnerRadio->isChecked())
        nLevel = kLevelBeginner;
    else if (m_pExpertRadio->isChecked())
        nLevel = kLevelExpert;
    else if (m_pGuruRadio->isChecked())
        nLevel = kLevelGuru;
    pCfg->SetUserLevel(nLevel);
    pCfg->SetAutoScanNewDev(m_pAutoRefreshCheck->isChecked());
}

void QGeneralCfgWidget::RefreshWidgetInfo()
{
    if (!m_pUserLevelGroup || !m_pBeginnerRadio || !m_pExpertRadio || !m_pGuruRadio || !m_pAppGroup ||
        !m_pAutoRefreshCheck)
        return;
    m_pUserLevelGroup->setTitle(tr("User Level"));
    m_pBeginnerRadio->setText(tr("Beginner"));
    m_pExpertRadio->setText(tr("Expert"));
    m_pGuruRadio->setText(tr("Guru"));
    m_pAppGroup->setTitle(tr("Application Options"));
    m_pAutoRefreshCheck->setText(tr("Camera List Auto-Refresh"));
}

void QGeneralCfgWidget::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QGeneralCfgWidget::Release()
{
    ReleaseOrphans(m_pPageLayout);
}
