/*
 * Builds eight image buttons in one group, passes their clicks on as action ids, and switches
 * their looks and enabled state. UpdateToolBarBtn derives the enabled state from the selected item
 * and its camera, while the four look methods change only images and tips. Each of these looks is
 * remembered in a bool, from which RefreshWidgetInfo rebuilds it in the current language. InitCtrl
 * must run before InitSignals, which needs the group, and Release nulls the pointers that the
 * other methods test before use.
 */
#include "QJasToolBar.h"

#include "JasDefine.h"
#include "QCamera.h"
#include "QCameraRef.h"
#include "QImageButton.h"
#include "QJasActionId.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>

#include <new>

namespace {

const QString kImageDir = QStringLiteral(":/JAS/Resources/btn2/");

// Img("play_hov") gives ":/JAS/Resources/btn2/play_hov.png", a path in the Qt resources, not on
// disk.
QString Img(const char* pName)
{
    return kImageDir + QLatin1String(pName) + QStringLiteral(".png");
}

} // namespace

QJasToolBar::QJasToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setStyleSheet(QStringLiteral(
        "QToolBar{spacing:10px;background-color:rgb(119, 119, 112);border-top:1px solid #62625D;}"));
    // A constructor that throws skips ~QJasToolBar, so InitWidget has already called Release
    // before it reports failure.
    if (!InitWidget())
        throw std::bad_alloc();
}

QJasToolBar::~QJasToolBar()
{
    Release();
}

bool QJasToolBar::InitWidget()
{
    if (!InitCtrl() || !InitSignals() || !InitLayout()) {
        Release();
        return false;
    }
    // Every button starts disabled; UpdateToolBarBtn enables them once a camera is selected.
    SetToolbarBtnEnable(false);
    SetRotateBtnEnable(false);
    return true;
}

bool QJasToolBar::InitCtrl()
{
    // Holds the addresses of the members, so each new button is stored at once. If the third
    // allocation fails, the first two are in place for Release to delete and the rest are still
    // null.
    QImageButton** buttons[] = {&m_pConnectBtn, &m_pCaptureBtn, &m_pPlayBtn, &m_pRecordBtn,
                                &m_pZoomInBtn, &m_pZoomOutBtn, &m_pFitBtn, &m_pOneOneBtn};
    for (QImageButton** ppButton : buttons) {
        *ppButton = new (std::nothrow) QImageButton(false);
        if (!*ppButton)
            return false;
    }
    // The group has no parent, so Release has to delete it; the label and the frames pass to the
    // toolbar in addWidget.
    m_pBtnGroup = new (std::nothrow) QButtonGroup(nullptr);
    m_pSpacer = new (std::nothrow) QLabel();
    m_pSeparator1 = new (std::nothrow) QFrame();
    m_pSeparator2 = new (std::nothrow) QFrame();
    if (!m_pBtnGroup || !m_pSpacer || !m_pSeparator1 || !m_pSeparator2)
        return false;

    // As built: the pressed image of connect and capture is their "_sel".
    SetLook(m_pConnectBtn, Img("connect"), Img("connect_hov"), Img("connect_sel"), Img("connect_dis"),
            tr("Connect Camera"));
    SetLook(m_pPlayBtn, Img("play"), Img("play_hov"), Img("play_sel"), Img("play_dis"), tr("Start Acquisition"));
    SetLook(m_pCaptureBtn, Img("capture"), Img("capture_hov"), Img("capture_sel"), Img("capture_dis"),
            tr("Capture and Save"));
    SetLook(m_pRecordBtn, Img("record"), Img("record_hov"), Img("record_hov"), Img("record_dis"),
            tr("Start Recording"));
    SetLook(m_pZoomInBtn, Img("enlarge"), Img("enlarge_hov"), Img("enlarge_sel"), Img("enlarge_dis"), tr("Zoom in"));
    SetLook(m_pZoomOutBtn, Img("narrow"), Img("narrow_hov"), Img("narrow_sel"), Img("narrow_dis"), tr("Zoom out"));
    SetLook(m_pFitBtn, Img("adaption"), Img("adaption_hov"), Img("adaption_sel"), Img("adaption_dis"),
            tr("Fit to Window"));
    SetLook(m_pOneOneBtn, Img("oneone"), Img("oneone_hov"), Img("oneone_sel"), Img("oneone_dis"), tr("Actual Size"));

    // The id given to the group is what idClicked reports: a click on play arrives as
    // JasAction::LiveView, and button(JasAction::LiveView) finds the same button.
    const struct {
        QImageButton* pButton;
        int nId;
    } ids[] = {{m_pConnectBtn, JasAction::Connect},  {m_pPlayBtn, JasAction::LiveView},
               {m_pCaptureBtn, JasAction::SaveImage}, {m_pRecordBtn, JasAction::Record},
               {m_pZoomInBtn, JasAction::ZoomIn},     {m_pZoomOutBtn, JasAction::ZoomOut},
               {m_pFitBtn, JasAction::ZoomToFit},     {m_pOneOneBtn, JasAction::ActualSize}};
    for (const auto& entry : ids) {
        entry.pButton->setFixedSize(44, 32);
        entry.pButton->setFocusPolicy(Qt::NoFocus);
        m_pBtnGroup->addButton(entry.pButton, entry.nId);
    }

    m_pSpacer->setFixedSize(8, 20);
    m_pSpacer->setFrameShape(QFrame::NoFrame);
    m_pSpacer->setAutoFillBackground(true);
    // Alpha 0 makes the filled background transparent, so the spacer shows as an empty gap 8
    // pixels wide.
    QPalette palette = m_pSpacer->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 0));
    m_pSpacer->setPalette(palette);
    m_pSpacer->setStyleSheet(QStringLiteral("border:0 px;"));
    for (QFrame* pSeparator : {m_pSeparator1, m_pSeparator2}) {
        pSeparator->setFrameShape(QFrame::VLine);
        pSeparator->setFrameShadow(QFrame::Raised);
        pSeparator->setFixedSize(1, 20);
        pSeparator->setStyleSheet(QStringLiteral("border:0px;background-color:#62625D;"));
    }

    setWindowTitle(tr("Control Toolbar"));
    // Not translated, unlike the title: QMainWindow::saveState() identifies a toolbar by its
    // object name, which must stay the same in every language.
    setObjectName(QStringLiteral("Control Toolbar"));

    // The order on screen: connect | acquisition, capture, record | zooms.
    addWidget(m_pSpacer);
    addWidget(m_pConnectBtn);
    addWidget(m_pSeparator1);
    addWidget(m_pPlayBtn);
    addWidget(m_pCaptureBtn);
    addWidget(m_pRecordBtn);
    addWidget(m_pSeparator2);
    addWidget(m_pZoomInBtn);
    addWidget(m_pZoomOutBtn);
    addWidget(m_pFitBtn);
    addWidget(m_pOneOneBtn);
    setAllowedAreas(Qt::TopToolBarArea);
    setFixedHeight(42);
    return true;
}

bool QJasToolBar::InitSignals()
{
    return bool(connect(m_pBtnGroup, &QButtonGroup::idClicked, this, &QJasToolBar::SigToolBarBtnClicked));
}

bool QJasToolBar::InitLayout()
{
    return true;
}

void QJasToolBar::Release()
{
    // Deleting a button also takes it out of its parent toolbar, so the base destructor does not
    // delete it again. With the pointers nulled, a second call does nothing and the guards in the
    // other methods take effect.
    QImageButton** buttons[] = {&m_pConnectBtn, &m_pCaptureBtn, &m_pPlayBtn, &m_pRecordBtn,
                                &m_pZoomInBtn, &m_pZoomOutBtn, &m_pFitBtn, &m_pOneOneBtn};
    for (QImageButton** ppButton : buttons) {
        delete *ppButton;
        *ppButton = nullptr;
    }
    delete m_pBtnGroup;
    m_pBtnGroup = nullptr;
}

bool QJasToolBar::AllButtonsExist() const
{
    return m_pConnectBtn && m_pCaptureBtn && m_pPlayBtn && m_pRecordBtn && m_pZoomInBtn && m_pZoomOutBtn &&
           m_pFitBtn && m_pOneOneBtn;
}

void QJasToolBar::SetLook(QImageButton* pButton, const QString& strNormal, const QString& strHover,
                          const QString& strPressed, const QString& strDisabled, const QString& strTip)
{
    pButton->SetBtnImage(strNormal, strHover, strPressed, strDisabled);
    pButton->setToolTip(strTip);
}

// Null for an id that no button has, and after Release.
QImageButton* QJasToolBar::button(int nID)
{
    if (!m_pBtnGroup)
        return nullptr;
    return qobject_cast<QImageButton*>(m_pBtnGroup->button(nID));
}

void QJasToolBar::SetToolbarBtnEnable(bool bEnable)
{
    if (!AllButtonsExist())
        return;
    for (QAbstractButton* pButton : m_pBtnGroup->buttons())
        pButton->setEnabled(bEnable);
    SetRotateBtnEnable(bEnable);
}

void QJasToolBar::SetRotateBtnEnable(bool)
{
    // The toolbar has no rotate buttons; rotation is reached by its ids only.
}

// Only types 5 and 6 have their nCameraID looked up; any other type disables all buttons but keeps
// their looks. An id that finds no camera leaves the buttons untouched.
void QJasToolBar::UpdateToolBarBtn(int nType, int nCameraID)
{
    if (!AllButtonsExist())
        return;
    if (nType != 5 && nType != 6) {
        SetToolbarBtnEnable(false);
        return;
    }
    QCameraRef camera = QCameraRef::LookUp(nCameraID);
    if (!camera)
        return;
    switch (camera->GetCameraState()) {
    case CAMERA_STATE_CLOSED:
        // Everything goes off first, then connect alone comes back on: a closed camera can only be
        // opened.
        SetToolbarBtnEnable(false);
        m_pConnectBtn->setEnabled(true);
        UpdateConnectBtnImg(false);
        UpdateContinousShotBtn(false);
        break;
    case CAMERA_STATE_OPENED: {
        // Record is not among the buttons switched back on below; in this method only the grabbing
        // state enables it.
        SetToolbarBtnEnable(false);
        m_pConnectBtn->setEnabled(true);
        m_pPlayBtn->setEnabled(true);
        // With a frame at hand, capture and the four zoom buttons are usable without acquisition;
        // without one there is nothing to save or scale.
        const bool bFrame = camera->IsHaveFrameData();
        for (QImageButton* pButton : {m_pCaptureBtn, m_pZoomInBtn, m_pZoomOutBtn, m_pFitBtn, m_pOneOneBtn})
            pButton->setEnabled(bFrame);
        UpdateConnectBtnImg(true);
        UpdateContinousShotBtn(false);
        break;
    }
    case CAMERA_STATE_GRABBING:
        SetToolbarBtnEnable(true);
        UpdateConnectBtnImg(true);
        UpdateContinousShotBtn(true);
        break;
    }
}

void QJasToolBar::UpdateConnectBtnImg(bool bConnected)
{
    if (!m_pConnectBtn)
        return;
    // Remembered so that RefreshWidgetInfo can set the same look again with a newly translated
    // tip.
    m_bConnected = bConnected;
    if (bConnected)
        SetLook(m_pConnectBtn, Img("connect_sel"), Img("connect_sel"), Img("connect_sel"), Img("connect_dis"),
                tr("Disconnect Camera"));
    else
        SetLook(m_pConnectBtn, Img("connect"), Img("connect_hov"), Img("connect_hov"), Img("connect_dis"),
                tr("Connect Camera"));
}

void QJasToolBar::UpdateContinousShotBtn(bool bAcquiring)
{
    if (!m_pPlayBtn)
        return;
    m_bAcquiring = bAcquiring;
    // The tip names what the next click does: stop while acquiring, start otherwise.
    if (bAcquiring)
        SetLook(m_pPlayBtn, Img("stop"), Img("stop_hov"), Img("stop_sel"), Img("stop_dis"), tr("Stop Live View"));
    else
        SetLook(m_pPlayBtn, Img("play"), Img("play_hov"), Img("play_sel"), Img("play_dis"), tr("Start Acquisition"));
}

void QJasToolBar::UpdateRecordBtnImg(bool bRecording)
{
    if (!m_pRecordBtn)
        return;
    m_bRecording = bRecording;
    // While recording, normal, hover and pressed share one image, so the button does not change
    // under the mouse.
    if (bRecording)
        SetLook(m_pRecordBtn, Img("record_sel"), Img("record_sel"), Img("record_sel"), Img("record_dis"),
                tr("Stop Recording"));
    else
        SetLook(m_pRecordBtn, Img("record"), Img("record_hov"), Img("record_hov"), Img("record_dis"),
                tr("Start Recording"));
}

void QJasToolBar::UpdateCapturingBtnImg(bool bCapturing)
{
    if (!m_pCaptureBtn)
        return;
    m_bCapturing = bCapturing;
    if (bCapturing)
        SetLook(m_pCaptureBtn, Img("capture_sel"), Img("capture_sel"), Img("capture_sel"), Img("capture_dis"),
                tr("Stop Capturing"));
    else
        SetLook(m_pCaptureBtn, Img("capture"), Img("capture_hov"), Img("capture_hov"), Img("capture_dis"),
                tr("Capture and Save"));
}

// UpdateToolBarBtn sets these two buttons as well, so limits given here last only until its next
// change; call this after it.
void QJasToolBar::SetToolBarZoomInAndOut(bool bZoomIn, bool bZoomOut)
{
    if (!m_pZoomInBtn || !m_pZoomOutBtn)
        return;
    m_pZoomInBtn->setEnabled(bZoomIn);
    m_pZoomOutBtn->setEnabled(bZoomOut);
}

void QJasToolBar::RefreshWidgetInfo()
{
    setWindowTitle(tr("Control Toolbar"));
    if (!AllButtonsExist())
        return;
    // Each call passes back the remembered state, so the look stays and the tip is translated
    // anew. The zoom buttons have a single look, so setting their tips is enough.
    UpdateConnectBtnImg(m_bConnected);
    UpdateContinousShotBtn(m_bAcquiring);
    UpdateRecordBtnImg(m_bRecording);
    UpdateCapturingBtnImg(m_bCapturing);
    m_pZoomInBtn->setToolTip(tr("Zoom in"));
    m_pZoomOutBtn->setToolTip(tr("Zoom out"));
    m_pFitBtn->setToolTip(tr("Fit to Window"));
    m_pOneOneBtn->setToolTip(tr("Actual Size"));
}
