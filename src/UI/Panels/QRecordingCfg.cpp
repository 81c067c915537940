/*
 * Builds and runs the settings page that chooses between recording raw video and continuously
 * capturing pictures. The constructor creates the controls, lays them out, connects them and loads
 * the stored values, in that fixed order. From then on clicks and value changes go through slots
 * that show, hide or grey whole groups of controls and keep each quality preset in step with its
 * number. The QLocalCfg store is read once while the page is built and written only by
 * SaveCfgInfo, so edits stay in the controls until then. CheckPath is a separate test of the
 * folder, and SaveCfgInfo does not run it.
 */
#include "QRecordingCfg.h"

#include "QCheckBoxEx.h"
#include "QComboBoxEx.h"
#include "QFolderSelectWidget.h"
#include "QFunction.h"
#include "QIntegerParamSetCtrl.h"
#include "QLocalCfg.h"
#include "QPanelRelease.h"
#include "QRadioButtonEx.h"
#include "QSpinBoxEx.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <new>

namespace {

// The label sheets select by type (QLabel), not by object name, so Named can rename a label
// without touching its sheet.
const char* const kDark = "QLabel{color:#333333;                font-size:13px;                "
                          "font-family:FZShuSong-Z01S;}";
const char* const kGrey = "QLabel{color:#666666;                font-size:13px;                "
                          "font-family:FZShuSong-Z01S;}";
const char* const kBold = "QLabel{color:#666666;                    font-size:13px;                    "
                          "font-weight:bold;                    font-family:FZShuSong-Z01S;}";

// Save mode and capture mode ids.
const int kSaveRaw = 0;
// These ids do three jobs: button ids in the groups, arguments of the slots, and the values
// SaveCfgInfo stores through checkedId(). Renumbering them would change what an already stored
// setting means.
const int kSavePictures = 1;
const int kByFrame = 0;
const int kByTime = 1;
// Picture format item data.
const int kFormatJpg = 1;

// Quality presets: item data 0 Normal, 1 Better, 2 Best, and the band of
// qualities each one stands for.
int PresetValue(int nPreset)
{
    // Each preset yields the top of its band, so PresetOfQuality(PresetValue(n)) gives n back: 40
    // maps to 0, 70 to 1 and 100 to 2. Keep the two functions matched, or choosing a preset would
    // give a number that belongs to another one.
    switch (nPreset) {
    case 0:
        return 40;
    case 1:
        return 70;
    case 2:
        return 100;
    default:
        return -1;
    }
}

// The bands join without gaps over 1 to 100: 40 is still Normal, 41 is Better, 71 is Best. Outside
// them, for example at 0 or 101, the result is -1 and QualityCommitted leaves the preset as it
// was.
int PresetOfQuality(qlonglong nValue)
{
    if (nValue >= 1 && nValue <= 40)
        return 0;
    if (nValue >= 41 && nValue <= 70)
        return 1;
    if (nValue >= 71 && nValue <= 100)
        return 2;
    return -1;
}

// Names a control. The styled controls select their own style sheet by
// their object name ("#QRadioButtonEx{...}"), so the sheet follows the new
// name; otherwise they lose their font and draw their text at the larger
// application font, wider than their cells.
template <class T>
T* Named(T* pWidget, const char* pName)
{
    // Null passes straight through, so InitCtrl can wrap a nothrow new in Named and test the
    // result in one expression.
    if (!pWidget)
        return pWidget;
    // The old name has to be read before setObjectName replaces it, since it is the text to look
    // for in the sheet.
    const QString strOld = pWidget->objectName();
    const QString strNew = QString::fromLatin1(pName);
    pWidget->setObjectName(strNew);
    // A widget that had no name, such as a label from NewLabel, has no name selector to rewrite,
    // so its sheet stays as it is.
    if (!strOld.isEmpty() && !pWidget->styleSheet().isEmpty()) {
        QString strSheet = pWidget->styleSheet();
        // With the old name QRadioButtonEx and the new name RecordingRadio, "#QRadioButtonEx{"
        // becomes "#RecordingRadio{". The \b stops the match at the end of the name, so a longer
        // name that merely begins with the old one is not changed. The old name is escaped because
        // it is put into a pattern.
        strSheet.replace(QRegularExpression(QStringLiteral("#%1\\b").arg(QRegularExpression::escape(strOld))),
                         QStringLiteral("#") + strNew);
        pWidget->setStyleSheet(strSheet);
    }
    return pWidget;
}

// The pointers are used without a test, so each caller checks its whole set first. SetEnabled has
// the same precondition.
void SetVisible(std::initializer_list<QWidget*> widgets, bool bVisible)
{
    for (QWidget* p : widgets)
        p->setVisible(bVisible);
}

void SetEnabled(std::initializer_list<QWidget*> widgets, bool bEnable)
{
    for (QWidget* p : widgets)
        p->setEnabled(bEnable);
}

} // namespace

QRecordingCfg::QRecordingCfg(QWidget* parent, int nLanguage)
    : QWidget(parent)
    , m_nLanguage(nLanguage)
{
    // Any failed step, even a failed connect, ends in bad_alloc, so a page that exists is a fully
    // built one. The destructor does not run after this throw; InitWidget has already released the
    // layouts, and the QWidget base deletes the child controls.
    if (!InitWidget())
        throw std::bad_alloc();
}

// Runs before the QWidget base deletes the children, which is what ReleaseOrphans needs: its
// pointers must still be null or live.
QRecordingCfg::~QRecordingCfg()
{
    Release();
}

bool QRecordingCfg::InitWidget()
{
    // Filling an empty combo box in InitCtrl moves its current index and emits a signal, so the
    // connections come later. Initialize follows InitSignals, so the values it loads do run the
    // combo and check box slots. The first step that fails skips the rest.
    if (!InitCtrl() || !InitLayout() || !InitSignals() || !Initialize()) {
        Release();
        return false;
    }
    return true;
}

QLabel* QRecordingCfg::NewLabel(const QString& strText, const char* pStyle)
{
    QLabel* pLabel = new (std::nothrow) QLabel(strText, this);
    if (pLabel)
        pLabel->setStyleSheet(QString::fromLatin1(pStyle));
    return pLabel;
}

QComboBoxEx* QRecordingCfg::NewCombo()
{
    QComboBoxEx* pCombo = new (std::nothrow) QComboBoxEx(this, COMBOBOX_STYLE_GRAY);
    if (pCombo)
        pCombo->setFixedHeight(26);
    return pCombo;
}

QSpinBoxEx* QRecordingCfg::NewSpin(int nMin, int nMax)
{
    // The nothrow form gives null when memory runs out, which the caller tests, instead of an
    // exception that would bypass InitWidget's Release.
    QSpinBoxEx* pSpin = new (std::nothrow) QSpinBoxEx(this);
    if (!pSpin)
        return nullptr;
    pSpin->setFixedHeight(26);
    // The range is set here, before Initialize loads any stored value into the box.
    pSpin->setMinimum(nMin);
    // An nMax of 0 means no limit is set here and the box keeps the maximum it was created with.
    // The frame rate box uses this, as NewSpin(1, 0).
    if (nMax > 0)
        pSpin->setMaximum(nMax);
    return pSpin;
}

QIntegerParamSetCtrl* QRecordingCfg::NewQualityCtrl()
{
    QIntegerParamSetCtrl* pCtrl = nullptr;
    // This control is made with a plain new, so running out of memory arrives as an exception. It
    // is turned into null here to let InitCtrl test it like the other controls.
    try {
        pCtrl = new QIntegerParamSetCtrl(this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The same 1 to 100 that the bands in PresetOfQuality cover, so each value in this range
    // belongs to a preset.
    pCtrl->SetRange(1, 100);
    pCtrl->SetInc(1);
    // The control reports commits only under a node name.
    pCtrl->SetNodeName(QStringLiteral("Quality"));
    return pCtrl;
}

QFrame* QRecordingCfg::NewSeparator()
{
    QFrame* pLine = new (std::nothrow) QFrame(this);
    if (!pLine)
        return nullptr;
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);
    pLine->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return pLine;
}

bool QRecordingCfg::InitCtrl()
{
    // 1. saving folder
    if (!(m_pSavePathLabel = NewLabel(tr("Saving Path:"), kDark)))
        return false;
    // Same conversion as in NewQualityCtrl: the exception becomes a plain false, so InitWidget can
    // release and report the failure itself.
    try {
        m_pSaveFolder = Named(new QFolderSelectWidget(this), "SaveFolder");
    } catch (const std::bad_alloc&) {
        m_pSaveFolder = nullptr;
        return false;
    }
    m_pSaveFolder->setFixedHeight(26);
    if (!(m_pSeparator = NewSeparator()))
        return false;

    // 2. save mode
    if (!(m_pSaveModeGroup = new (std::nothrow) QButtonGroup(this)))
        return false;
    if (!(m_pRecordingRadio = Named(new (std::nothrow) QRadioButtonEx(this, QRADIO_STYLE_GRAY_BOLD), "RecordingRadio")))
        return false;
    m_pRecordingRadio->setText(tr("Recording"));

    // 3. video
    if (!(m_pVideoFormatLabel = Named(NewLabel(tr("Video Format:"), kDark), "VideoFormatLabel")) ||
        !(m_pVideoFormatCombo = Named(NewCombo(), "VideoFormatCombo")) ||
        !(m_pVideoQualityCtrl = Named(NewQualityCtrl(), "VideoQualityCtrl")) ||
        !(m_pVideoQualityLabel = Named(NewLabel(tr("Video Quality:"), kDark), "VideoQualityLabel")) ||
        !(m_pVideoPresetCombo = Named(NewCombo(), "VideoPresetCombo")))
        return false;
    // Here and in the other combo boxes the second argument is the item data, and that number is
    // what gets stored, not the row. RAW is row 0 in this list but is stored as 2.
    m_pVideoFormatCombo->addItem(QStringLiteral("RAW"), 2);

    // 4. playback
    if (!(m_pPlaybackGroup = new (std::nothrow) QButtonGroup(this)) ||
        !(m_pPlaybackLabel = Named(NewLabel(tr("Playback Speed:"), kDark), "PlaybackLabel")) ||
        !(m_pOriginalRateRadio = Named(new (std::nothrow) QRadioButtonEx(this, QRADIO_STYLE_GRAY), "OriginalRateRadio")) ||
        !(m_pCustomRateRadio = Named(new (std::nothrow) QRadioButtonEx(this, QRADIO_STYLE_GRAY), "CustomRateRadio")) ||
        !(m_pFrameRateSpin = Named(NewSpin(1, 0), "FrameRateSpin")) ||
        !(m_pFpsLabel = Named(NewLabel(QStringLiteral("fps"), kGrey), "FpsLabel")))
        return false;
    m_pOriginalRateRadio->setText(tr("Original Frame Rate"));
    m_pCustomRateRadio->setText(tr("Custom"));

    // 5.
    if (!(m_pCapturingRadio = Named(new (std::nothrow) QRadioButtonEx(this, QRADIO_STYLE_GRAY_BOLD), "CapturingRadio")))
        return false;
    m_pCapturingRadio->setText(tr("Continuous Capturing"));

    // 6. pictures
    if (!(m_pImgFormatLabel = Named(NewLabel(tr("Picture Format:"), kDark), "ImgFormatLabel")) ||
        !(m_pImgFormatCombo = Named(NewCombo(), "ImgFormatCombo")) ||
        !(m_pImgQualityLabel = Named(NewLabel(tr("Image Quality:"), kDark), "ImgQualityLabel")) ||
        !(m_pImgPresetCombo = Named(NewCombo(), "ImgPresetCombo")) ||
        !(m_pImgQualityCtrl = Named(NewQualityCtrl(), "ImgQualityCtrl")))
        return false;
    // Row and data differ here: JPG is row 2 with data 1, RAW is row 1 with data 2. Code that
    // handles the format must therefore go through the item data.
    m_pImgFormatCombo->addItem(QStringLiteral("BMP"), 0);
    m_pImgFormatCombo->addItem(QStringLiteral("RAW"), 2);
    m_pImgFormatCombo->addItem(QStringLiteral("JPG"), 1);
    // Both preset lists carry the numbers PresetValue expects, so one pair of helpers,
    // PresetChosen and QualityCommitted, can serve video and pictures.
    for (QComboBoxEx* pPreset : {m_pVideoPresetCombo, m_pImgPresetCombo}) {
        pPreset->addItem(tr("Normal"), 0);
        pPreset->addItem(tr("Better"), 1);
        pPreset->addItem(tr("Best"), 2);
    }

    // 7. capture rule
    if (!(m_pCaptureModeGroup = new (std::nothrow) QButtonGroup(this)) ||
        !(m_pByFrameRadio = Named(new (std::nothrow) QRadioButtonEx(this, QRADIO_STYLE_DARK), "ByFrameRadio")) ||
        !(m_pFrameEveryLabel = Named(NewLabel(tr("Capture Every"), kGrey), "FrameEveryLabel")) ||
        !(m_pFrameIntervalSpin = Named(NewSpin(1, 10000), "FrameIntervalSpin")) ||
        !(m_pFramesLabel = Named(NewLabel(tr("Frame(s)"), kGrey), "FramesLabel")) ||
        !(m_pFrameLimitCheck = Named(new (std::nothrow) QCheckBoxEx(tr("Stop Capturing after"), this), "FrameLimitCheck")) ||
        !(m_pFrameLimitSpin = Named(NewSpin(1, 100000), "FrameLimitSpin")) ||
        !(m_pFrameLimitLabel = Named(NewLabel(tr(" Frame(s)"), kGrey), "FrameLimitLabel")) ||
        !(m_pByTimeRadio = Named(new (std::nothrow) QRadioButtonEx(this, QRADIO_STYLE_DARK), "ByTimeRadio")) ||
        !(m_pTimeEveryLabel = Named(NewLabel(tr("Capture Every"), kGrey), "TimeEveryLabel")) ||
        !(m_pTimeIntervalSpin = Named(NewSpin(1, 60), "TimeIntervalSpin")) ||
        !(m_pTimeIntervalUnit = Named(NewCombo(), "TimeIntervalUnit")) ||
        !(m_pTimeIntervalTail = Named(NewLabel(QStringLiteral(" "), kGrey), "TimeIntervalTail")) ||
        !(m_pTimeLimitCheck = Named(new (std::nothrow) QCheckBoxEx(tr("Stop Capturing after"), this), "TimeLimitCheck")) ||
        !(m_pTimeLimitSpin = Named(NewSpin(1, 60), "TimeLimitSpin")) ||
        !(m_pTimeLimitUnit = Named(NewCombo(), "TimeLimitUnit")) ||
        !(m_pTimeLimitTail = Named(NewLabel(QStringLiteral("  "), kGrey), "TimeLimitTail")))
        return false;
    m_pByFrameRadio->setText(tr("Capture by Frame"));
    m_pByTimeRadio->setText(tr("Capture by Time"));
    // The interval and the limit have separate unit lists with the same data, so an interval in
    // seconds can go with a limit in hours.
    for (QComboBoxEx* pUnit : {m_pTimeIntervalUnit, m_pTimeLimitUnit}) {
        pUnit->addItem(tr("Second(s)"), 1);
        pUnit->addItem(tr("Minute(s)"), 2);
        pUnit->addItem(tr("Hour(s)"), 3);
    }

    // 8.
    if (!(m_pCapturingModeLabel = Named(NewLabel(tr("Capturing Mode"), kBold), "CapturingModeLabel")) ||
        !(m_pSeparator2 = Named(NewSeparator(), "Separator2")))
        return false;

    // 9. file naming
    if (!(m_pNamingLabel = Named(NewLabel(tr("File Naming Rule:"), kDark), "NamingLabel")) ||
        !(m_pPrefixLabel = Named(NewLabel(tr("Prefix:"), kGrey), "PrefixLabel")) ||
        !(m_pPrefixEdit = Named(new (std::nothrow) QLineEdit(QStringLiteral("Image_"), this), "PrefixEdit")) ||
        !(m_pNamingFormatLabel = Named(NewLabel(tr("Format:"), kGrey), "NamingFormatLabel")) ||
        !(m_pNamingCombo = Named(NewCombo(), "NamingCombo")))
        return false;
    m_pNamingCombo->addItem(tr("Date and Time"), 0);
    m_pNamingCombo->addItem(tr("Increasing No."), 1);
    // CJK ideographs, word characters, ASCII letters and digits, '_' and 's'.
    QRegExp prefixRule(QString::fromUtf8(u8"^[\u4e00-\u9fa5\\wa-zA-Z0-9_s]*$"), Qt::CaseSensitive, QRegExp::RegExp);
    // The edit is the validator's parent and deletes it. The pattern ends in '*', so an empty
    // prefix is accepted; a character outside the set, such as '-', cannot be typed.
    QRegExpValidator* pValidator = new (std::nothrow) QRegExpValidator(prefixRule, m_pPrefixEdit);
    if (!pValidator)
        return false;
    m_pPrefixEdit->setValidator(pValidator);

    // All the radio buttons share the page as parent, and without groups Qt would let only one of
    // them be checked at a time. Three groups keep save mode, playback speed and capture rule
    // independent of one another.
    m_pSaveModeGroup->addButton(m_pRecordingRadio, kSaveRaw);
    m_pSaveModeGroup->addButton(m_pCapturingRadio, kSavePictures);
    m_pPlaybackGroup->addButton(m_pOriginalRateRadio, 0);
    m_pPlaybackGroup->addButton(m_pCustomRateRadio, 1);
    m_pCaptureModeGroup->addButton(m_pByFrameRadio, kByFrame);
    m_pCaptureModeGroup->addButton(m_pByTimeRadio, kByTime);
    return true;
}

bool QRecordingCfg::InitLayout()
{
    // Both layouts start without a parent. If one allocation fails, the other belongs to nobody,
    // and Release deletes it.
    m_pGrid = new (std::nothrow) QGridLayout();
    m_pPageLayout = new (std::nothrow) QVBoxLayout();
    if (!m_pGrid || !m_pPageLayout)
        return false;
    QGridLayout* g = m_pGrid;
    g->setSpacing(15);
    // The grid has ten columns, 0 to 9. The two mode radios start in column 0, their options in
    // column 1 and the details of a capture rule in column 2, which gives the indentation. Rows 3
    // to 6 belong to recording and rows 8 to 17 to capturing; hidden widgets take no space, so the
    // unused block closes up.
    g->addWidget(m_pSavePathLabel, 0, 0, 1, 3);
    g->addWidget(m_pSaveFolder, 0, 3, 1, 7);
    g->addWidget(m_pSeparator, 1, 0, 1, 10);
    g->addWidget(m_pRecordingRadio, 2, 0, 1, 3);
    g->addWidget(m_pVideoFormatLabel, 3, 1, 1, 2);
    g->addWidget(m_pVideoFormatCombo, 3, 3, 1, 1);
    g->addWidget(m_pVideoQualityLabel, 4, 1, 1, 2);
    g->addWidget(m_pVideoPresetCombo, 4, 3, 1, 1);
    g->addWidget(m_pVideoQualityCtrl, 4, 4, 1, 4);
    g->addWidget(m_pPlaybackLabel, 5, 1, 1, 2);
    g->addWidget(m_pOriginalRateRadio, 5, 3, 1, 1);
    g->addWidget(m_pCustomRateRadio, 6, 3, 1, 1);
    g->addWidget(m_pFrameRateSpin, 6, 4, 1, 1);
    g->addWidget(m_pFpsLabel, 6, 5, 1, 1);
    g->addWidget(m_pCapturingRadio, 7, 0, 1, 3);
    g->addWidget(m_pImgFormatLabel, 8, 1, 1, 2);
    g->addWidget(m_pImgFormatCombo, 8, 3, 1, 2);
    g->addWidget(m_pImgQualityLabel, 9, 1, 1, 2);
    g->addWidget(m_pImgPresetCombo, 9, 3, 1, 2);
    g->addWidget(m_pImgQualityCtrl, 9, 5, 1, 4);
    g->addWidget(m_pNamingLabel, 10, 1, 1, 2);
    g->addWidget(m_pPrefixLabel, 10, 3, 1, 1);
    g->addWidget(m_pPrefixEdit, 10, 4, 1, 2);
    g->addWidget(m_pNamingFormatLabel, 10, 6, 1, 1);
    g->addWidget(m_pNamingCombo, 10, 7, 1, 2);
    g->addWidget(m_pCapturingModeLabel, 11, 1, 1, 2);
    g->addWidget(m_pSeparator2, 11, 3, 1, 6);
    g->addWidget(m_pByFrameRadio, 12, 1, 1, 3);
    g->addWidget(m_pByTimeRadio, 15, 1, 1, 3);
    // English texts need wider cells than the Chinese ones.
    if (m_nLanguage == 0) {
        // Only rows 13, 14, 16 and 17 depend on the language. Here the leading text spans columns
        // 2 to 4 and its spin box starts at column 5.
        g->addWidget(m_pFrameEveryLabel, 13, 2, 1, 3);
        g->addWidget(m_pFrameIntervalSpin, 13, 5, 1, 2);
        g->addWidget(m_pFramesLabel, 13, 7, 1, 2);
        g->addWidget(m_pFrameLimitCheck, 14, 2, 1, 3);
        g->addWidget(m_pFrameLimitSpin, 14, 5, 1, 2);
        g->addWidget(m_pFrameLimitLabel, 14, 7, 1, 2);
        g->addWidget(m_pTimeEveryLabel, 16, 2, 1, 3);
        g->addWidget(m_pTimeIntervalSpin, 16, 5, 1, 2);
        g->addWidget(m_pTimeIntervalUnit, 16, 7, 1, 1);
        g->addWidget(m_pTimeIntervalTail, 16, 8, 1, 2);
        g->addWidget(m_pTimeLimitCheck, 17, 2, 1, 3);
        g->addWidget(m_pTimeLimitSpin, 17, 5, 1, 2);
        g->addWidget(m_pTimeLimitUnit, 17, 7, 1, 1);
        g->addWidget(m_pTimeLimitTail, 17, 8, 1, 2);
    } else {
        // In this branch the leading text fits in column 2 alone, so the spin box starts at column
        // 3 and what follows it moves two columns to the left.
        g->addWidget(m_pFrameEveryLabel, 13, 2, 1, 1);
        g->addWidget(m_pFrameIntervalSpin, 13, 3, 1, 2);
        g->addWidget(m_pFramesLabel, 13, 5, 1, 3);
        g->addWidget(m_pFrameLimitCheck, 14, 2, 1, 1);
        g->addWidget(m_pFrameLimitSpin, 14, 3, 1, 2);
        g->addWidget(m_pFrameLimitLabel, 14, 5, 1, 3);
        g->addWidget(m_pTimeEveryLabel, 16, 2, 1, 1);
        g->addWidget(m_pTimeIntervalSpin, 16, 3, 1, 2);
        g->addWidget(m_pTimeIntervalUnit, 16, 5, 1, 1);
        g->addWidget(m_pTimeIntervalTail, 16, 6, 1, 2);
        g->addWidget(m_pTimeLimitCheck, 17, 2, 1, 1);
        g->addWidget(m_pTimeLimitSpin, 17, 3, 1, 2);
        g->addWidget(m_pTimeLimitUnit, 17, 5, 1, 1);
        g->addWidget(m_pTimeLimitTail, 17, 6, 1, 2);
    }
    // Ownership passes here: the grid becomes a child of the page layout, and setLayout then makes
    // the page layout a child of the page. After that neither is an orphan for Release to delete.
    m_pPageLayout->addLayout(g);
    m_pPageLayout->addStretch();
    setLayout(m_pPageLayout);
    return true;
}

bool QRecordingCfg::InitSignals()
{
    // idClicked comes from a click, not from setChecked, so Initialize has to apply the effect of
    // the radio buttons itself. The combo boxes' index signal and the check boxes' stateChanged
    // also fire for changes made by code.
    const auto clicked = &QButtonGroup::idClicked;
    // currentIndexChanged is overloaded in Qt 5; qOverload<int> picks the form that passes the
    // row.
    const auto indexChanged = qOverload<int>(&QComboBoxEx::currentIndexChanged);
    // Each connect result converts to bool, so the first connection that fails ends the chain and
    // makes InitWidget fail.
    return connect(m_pSaveModeGroup, clicked, this, &QRecordingCfg::OnRadioSaveMode) &&
           connect(m_pVideoFormatCombo, indexChanged, this, &QRecordingCfg::OnVideoFormatChanged) &&
           connect(m_pPlaybackGroup, clicked, this, &QRecordingCfg::OnRadioRecordMode) &&
           connect(m_pVideoPresetCombo, indexChanged, this, &QRecordingCfg::OnVideoQualityChanged) &&
           connect(m_pVideoQualityCtrl, &QIntegerParamSetCtrl::SigValueChanged, this,
                   &QRecordingCfg::OnVideoQualityCtrlChanged) &&
           connect(m_pImgFormatCombo, indexChanged, this, &QRecordingCfg::OnImgFormatChanged) &&
           connect(m_pImgPresetCombo, indexChanged, this, &QRecordingCfg::OnImgQualityChanged) &&
           connect(m_pImgQualityCtrl, &QIntegerParamSetCtrl::SigValueChanged, this,
                   &QRecordingCfg::OnImgQualityCtrlChanged) &&
           connect(m_pCaptureModeGroup, clicked, this, &QRecordingCfg::OnRadioSavePicMode) &&
           connect(m_pFrameLimitCheck, &QCheckBox::stateChanged, this, &QRecordingCfg::OnCheckFixedFrames) &&
           connect(m_pTimeLimitCheck, &QCheckBox::stateChanged, this, &QRecordingCfg::OnCheckFixedTime);
}

bool QRecordingCfg::Initialize()
{
    // A missing store is not an error: the page keeps the controls' initial values and the result
    // is still true, so the constructor does not throw.
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pRecordingRadio || !m_pCapturingRadio)
        return true;

    // A stored mode outside its list opens as the first choice.
    int nSaveMode = pCfg->GetSaveMode();
    // For example, a stored 5 opens as recording. The corrected number is also the one passed to
    // OnRadioSaveMode below, which ignores ids it does not know.
    if (nSaveMode != kSaveRaw && nSaveMode != kSavePictures)
        nSaveMode = kSaveRaw;
    (nSaveMode == kSavePictures ? m_pCapturingRadio : m_pRecordingRadio)->setChecked(true);

    if (m_pSaveFolder)
        m_pSaveFolder->setText(pCfg->GetDataOutputFolder());

    if (m_pVideoFormatCombo && m_pVideoPresetCombo && m_pVideoQualityCtrl) {
        m_pVideoFormatCombo->SetCurrentIndexByData(pCfg->GetRecdingVideoFormat());
        // With a stored preset of 2 and a stored quality of 85, moving the preset to Best runs
        // OnVideoQualityChanged, which sets 100; the SetValue that follows brings back 85.
        m_pVideoPresetCombo->SetCurrentIndexByData(pCfg->GetVideoQualityType());
        // After the preset, so that a preset's own value never overrides the
        // stored quality.
        m_pVideoQualityCtrl->SetValue(pCfg->GetVideoQuality());
    }

    if (m_pOriginalRateRadio && m_pCustomRateRadio && m_pFrameRateSpin && m_pFpsLabel) {
        const bool bCustom = pCfg->GetIsEnableFixedPlaybackSpeed();
        (bCustom ? m_pCustomRateRadio : m_pOriginalRateRadio)->setChecked(true);
        // The stored speed is loaded even when the original rate is selected. The box is then only
        // greyed, and the number is there again when Custom is chosen.
        m_pFrameRateSpin->setValue(pCfg->GetFixedPlaybackSpeed());
        EnabledSetFPSCtrls(bCustom);
    }

    if (m_pImgFormatCombo && m_pImgPresetCombo && m_pImgQualityCtrl) {
        m_pImgFormatCombo->SetCurrentIndexByData(pCfg->GetImgSaveFormat());
        // The same order as for video: preset first, stored quality last.
        m_pImgPresetCombo->SetCurrentIndexByData(pCfg->GetImgQualityType());
        m_pImgQualityCtrl->SetValue(pCfg->GetImgQuality());
    }

    // An unknown capture rule opens as capture by frame, so exactly one of the two radios is
    // checked before the visibility code asks them.
    int nCaptureMode = pCfg->GetImgSaveMode();
    if (nCaptureMode != kByFrame && nCaptureMode != kByTime)
        nCaptureMode = kByFrame;
    if (m_pByFrameRadio && m_pByTimeRadio && m_pFrameIntervalSpin && m_pFrameLimitCheck && m_pFrameLimitSpin &&
        m_pTimeIntervalSpin && m_pTimeIntervalUnit && m_pTimeLimitCheck && m_pTimeLimitSpin && m_pTimeLimitUnit) {
        (nCaptureMode == kByTime ? m_pByTimeRadio : m_pByFrameRadio)->setChecked(true);
        m_pFrameIntervalSpin->setValue(pCfg->GetImgSaveSpanFrames());
        // setChecked emits stateChanged only on a real change. A stored false leaves the new,
        // unchecked box as it is and no slot runs; the greying is then done by
        // SetVisibleImgSaveNumCtrls.
        m_pFrameLimitCheck->setChecked(pCfg->GetCheckImgSaveFixedFrames());
        m_pFrameLimitSpin->setValue(pCfg->GetImgSaveFixedFramesNum());
        m_pTimeIntervalSpin->setValue(pCfg->GetImgSaveSpanTime());
        m_pTimeIntervalUnit->SetCurrentIndexByData(pCfg->GetImgSaveSpanTimeUnit());
        m_pTimeLimitCheck->setChecked(pCfg->GetCheckImgSaveFixedTimes());
        m_pTimeLimitSpin->setValue(pCfg->GetImgSaveFixedTimeNum());
        m_pTimeLimitUnit->SetCurrentIndexByData(pCfg->GetImgSaveFixedTimeUnit());
    }

    if (m_pPrefixEdit && m_pNamingCombo) {
        m_pPrefixEdit->setText(pCfg->GetImgSavePreFileName());
        m_pNamingCombo->SetCurrentIndexByData(pCfg->GetImgSaveFileNameIndexType());
    }

    // This has to follow the loading above. Selecting JPG there runs OnImgFormatChanged, which
    // shows the picture quality row even if the stored mode is recording; this call hides it
    // again.
    OnRadioSaveMode(nSaveMode);
    if (nSaveMode == kSavePictures) {
        SetVisiableImgSaveQuality(pCfg->GetImgSaveFormat() == kFormatJpg);
        OnRadioSavePicMode(nCaptureMode);
    } else {
        SetVisibleVideoFormatCtrls(false);
    }
    return true;
}

// Stores the values of both modes, including hidden and greyed controls, so the settings of the
// mode not in use survive. Only the folder control is tested for null, since the constructor
// throws if any control could not be made.
void QRecordingCfg::SaveCfgInfo()
{
    QLocalCfg* pCfg = QLocalCfg::Instance();
    if (!pCfg || !m_pSaveFolder)
        return;
    // An empty folder becomes the application's own folder, in the field as well as in the store,
    // so the stored path is not left empty.
    if (m_pSaveFolder->text().isEmpty())
        m_pSaveFolder->setText(QCoreApplication::applicationDirPath());
    pCfg->SetSaveMode(m_pSaveModeGroup->checkedId());
    pCfg->SetDataOutputFolder(m_pSaveFolder->text());

    // currentData() gives the item data, the same number SetCurrentIndexByData looks up in
    // Initialize, so a saved choice comes back even if the rows are reordered.
    pCfg->SetRecdingVideoFormat(m_pVideoFormatCombo->currentData().toInt());
    pCfg->SetVideoQualityType(m_pVideoPresetCombo->currentData().toInt());
    // Stored next to the preset because the preset alone is too coarse: 85 counts as Best, but
    // Best by itself would come back as 100.
    pCfg->SetVideoQuality(m_pVideoQualityCtrl->GetValue());
    pCfg->SetEnableFixedPlaybackSpeeed(m_pCustomRateRadio->isChecked());
    pCfg->SetFixedPlaybackSpeed(m_pFrameRateSpin->value());

    pCfg->SetImgSaveFormat(m_pImgFormatCombo->currentData().toInt());
    pCfg->SetImgQualityType(m_pImgPresetCombo->currentData().toInt());
    pCfg->SetImgQuality(m_pImgQualityCtrl->GetValue());
    pCfg->SetImgSaveMode(m_pCaptureModeGroup->checkedId());

    pCfg->SetImgSaveSpanFrames(m_pFrameIntervalSpin->value());
    pCfg->SetCheckImgSaveFixedFrames(m_pFrameLimitCheck->isChecked());
    pCfg->SetImgSaveFixedFramesNum(m_pFrameLimitSpin->value());
    pCfg->SetImgSaveSpanTime(m_pTimeIntervalSpin->value());
    pCfg->SetImgSaveSpanTimeUnit(m_pTimeIntervalUnit->currentData().toInt());
    pCfg->SetCheckImgSaveFixedTimes(m_pTimeLimitCheck->isChecked());
    pCfg->SetImgSaveFixedTimeNum(m_pTimeLimitSpin->value());
    pCfg->SetImgSaveFixedTimeUnit(m_pTimeLimitUnit->currentData().toInt());

    pCfg->SetImgSavePreFileName(m_pPrefixEdit->text());
    pCfg->SetImgSaveFileNameIndexType(m_pNamingCombo->currentData().toInt());
}

// Tells whether the typed folder can be used, without creating it or storing anything. The path of
// an ordinary file fails just like a missing one, and the user sees a message before false is
// returned. Empty text passes because SaveCfgInfo replaces it with the application's folder.
bool QRecordingCfg::CheckPath()
{
    const QString strPath = m_pSaveFolder ? m_pSaveFolder->text() : QString();
    // An empty text stands for the working directory.
    if (strPath.isEmpty() || QFileInfo(strPath).isDir())
        return true;
    QFunction::ShowMessage(this, tr("The saving path doesn't exist."), QString(), QStringLiteral("DRUX CAPTURE"), 0);
    return false;
}

// Deletes a layout only if InitWidget failed before the layouts were attached. Once they have
// parents this just nulls the two pointers, so a second call finds nothing to do.
void QRecordingCfg::Release()
{
    // Every control and the three button groups have the page as parent.
    ReleaseOrphans(m_pGrid, m_pPageLayout);
}

void QRecordingCfg::RefreshWidgetInfo()
{
}

void QRecordingCfg::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

// ---- control sets ----------------------------------------------------------------------------

void QRecordingCfg::SetVisibleVideoFormatCtrls(bool bVisible)
{
    // All or nothing: if one control is missing, none of the set changes. The format label and
    // combo are not part of this set; SetVisibleRecordSaveCtrls handles them.
    if (!m_pVideoQualityLabel || !m_pVideoPresetCombo || !m_pVideoQualityCtrl || !m_pPlaybackLabel ||
        !m_pOriginalRateRadio || !m_pCustomRateRadio || !m_pFrameRateSpin || !m_pFpsLabel)
        return;
    SetVisible({m_pVideoQualityLabel, m_pVideoPresetCombo, m_pVideoQualityCtrl, m_pPlaybackLabel,
                m_pOriginalRateRadio, m_pCustomRateRadio, m_pFrameRateSpin, m_pFpsLabel},
               bVisible);
}

void QRecordingCfg::SetVisibleRecordSaveCtrls(bool bVisible)
{
    // bVisible reaches only the format row; the rows below it are hidden in either case.
    if (m_pVideoFormatLabel && m_pVideoFormatCombo)
        SetVisible({m_pVideoFormatLabel, m_pVideoFormatCombo}, bVisible);
    // The only format offered is raw, which has no quality or playback rows.
    SetVisibleVideoFormatCtrls(false);
}

void QRecordingCfg::EnabledSetFPSCtrls(bool bEnable)
{
    // Greys the number and its unit but not the Custom radio, which must stay clickable.
    if (m_pFrameRateSpin && m_pFpsLabel)
        SetEnabled({m_pFrameRateSpin, m_pFpsLabel}, bEnable);
}

void QRecordingCfg::SetVisiableImgSaveQuality(bool bVisible)
{
    if (m_pImgQualityLabel && m_pImgPresetCombo && m_pImgQualityCtrl)
        SetVisible({m_pImgQualityLabel, m_pImgPresetCombo, m_pImgQualityCtrl}, bVisible);
}

void QRecordingCfg::SetVisibleImgSaveFixedFramesCtrls(bool bVisible)
{
    if (m_pFrameLimitSpin && m_pFrameLimitLabel)
        SetVisible({m_pFrameLimitSpin, m_pFrameLimitLabel}, bVisible);
}

void QRecordingCfg::EnabledImgSaveFixedFramesCtrls(bool bEnable)
{
    // The check box that controls these two is left out on purpose: greyed with them, it could not
    // be ticked again.
    if (m_pFrameLimitSpin && m_pFrameLimitLabel)
        SetEnabled({m_pFrameLimitSpin, m_pFrameLimitLabel}, bEnable);
}

void QRecordingCfg::SetVisibleImgSaveNumCtrls(bool bVisible)
{
    if (!m_pFrameEveryLabel || !m_pFrameIntervalSpin || !m_pFramesLabel || !m_pFrameLimitCheck ||
        !m_pFrameLimitSpin || !m_pFrameLimitLabel)
        return;
    SetVisible({m_pFrameEveryLabel, m_pFrameIntervalSpin, m_pFramesLabel, m_pFrameLimitCheck, m_pFrameLimitSpin,
                m_pFrameLimitLabel},
               bVisible);
    // Sets the greying from the check box itself, because no signal may have come for its current
    // state. With the box unticked, the limit and its label appear greyed as soon as the rows are
    // shown.
    if (bVisible)
        EnabledImgSaveFixedFramesCtrls(m_pFrameLimitCheck->isChecked());
}

void QRecordingCfg::SetVisibleImgSaveFixedTimeCtrls(bool bVisible)
{
    if (m_pTimeLimitSpin && m_pTimeLimitUnit && m_pTimeLimitTail)
        SetVisible({m_pTimeLimitSpin, m_pTimeLimitUnit, m_pTimeLimitTail}, bVisible);
}

void QRecordingCfg::EnabledImgSaveFixedTimeCtrls(bool bEnable)
{
    if (m_pTimeLimitSpin && m_pTimeLimitUnit && m_pTimeLimitTail)
        SetEnabled({m_pTimeLimitSpin, m_pTimeLimitUnit, m_pTimeLimitTail}, bEnable);
}

void QRecordingCfg::SetVisibleImgSaveByTimeCtrls(bool bVisible)
{
    if (!m_pTimeEveryLabel || !m_pTimeIntervalSpin || !m_pTimeIntervalUnit || !m_pTimeIntervalTail ||
        !m_pTimeLimitCheck || !m_pTimeLimitSpin || !m_pTimeLimitUnit || !m_pTimeLimitTail)
        return;
    SetVisible({m_pTimeEveryLabel, m_pTimeIntervalSpin, m_pTimeIntervalUnit, m_pTimeIntervalTail, m_pTimeLimitCheck,
                m_pTimeLimitSpin, m_pTimeLimitUnit, m_pTimeLimitTail},
               bVisible);
    // The same refresh as for the frame rows, here for the limit, its unit and the trailing label.
    if (bVisible)
        EnabledImgSaveFixedTimeCtrls(m_pTimeLimitCheck->isChecked());
}

void QRecordingCfg::SetVisibleImgSaveFileRules(bool bVisible)
{
    // These controls apply to both capture rules, so they follow the save mode alone and
    // OnRadioSavePicMode does not touch them.
    if (m_pNamingLabel && m_pPrefixLabel && m_pPrefixEdit && m_pNamingFormatLabel && m_pNamingCombo &&
        m_pCapturingModeLabel && m_pSeparator2)
        SetVisible({m_pNamingLabel, m_pPrefixLabel, m_pPrefixEdit, m_pNamingFormatLabel, m_pNamingCombo,
                    m_pCapturingModeLabel, m_pSeparator2},
                   bVisible);
}

void QRecordingCfg::SetVisibleImgSaveCtrls(bool bVisible)
{
    if (!m_pImgFormatLabel || !m_pImgFormatCombo || !m_pByFrameRadio || !m_pByTimeRadio)
        return;
    SetVisible({m_pImgFormatLabel, m_pImgFormatCombo}, bVisible);
    // The quality row needs both conditions: pictures mode shown and JPG selected. With BMP
    // selected it stays hidden even when bVisible is true.
    SetVisiableImgSaveQuality(bVisible && m_pImgFormatCombo->currentData().toInt() == kFormatJpg);
    SetVisible({m_pByFrameRadio, m_pByTimeRadio}, bVisible);
    // Showing turns on the rows of both capture rules first; the block below then hides the rule
    // that is not selected. When hiding, both sets go and the radios are not consulted.
    SetVisibleImgSaveNumCtrls(bVisible);
    SetVisibleImgSaveByTimeCtrls(bVisible);
    SetVisibleImgSaveFileRules(bVisible);
    if (bVisible) {
        if (m_pByFrameRadio->isChecked())
            OnRadioSavePicMode(kByFrame);
        else if (m_pByTimeRadio->isChecked())
            OnRadioSavePicMode(kByTime);
    }
}

// ---- slots -----------------------------------------------------------------------------------

void QRecordingCfg::OnRadioSaveMode(int nSaveMode)
{
    // Each branch sets both blocks, so the result does not depend on what was visible before. An
    // id other than 0 or 1 changes nothing.
    if (nSaveMode == kSaveRaw) {
        SetVisibleRecordSaveCtrls(true);
        SetVisibleImgSaveCtrls(false);
    } else if (nSaveMode == kSavePictures) {
        SetVisibleRecordSaveCtrls(false);
        SetVisibleImgSaveCtrls(true);
    }
}

void QRecordingCfg::OnVideoFormatChanged(int nFormat)
{
    if (!m_pVideoFormatCombo)
        return;
    // The argument is a row despite its name, so the format number is looked up in the item data.
    const int nData = m_pVideoFormatCombo->itemData(nFormat).toInt();
    if (nData >= 0 && nData <= 2)
        SetVisibleVideoFormatCtrls(false);
}

void QRecordingCfg::OnRadioRecordMode(int nPlayMode)
{
    // The ids are those given to the playback group in InitCtrl: 0 for the original rate, 1 for a
    // custom one.
    if (nPlayMode == 0)
        EnabledSetFPSCtrls(false);
    else if (nPlayMode == 1)
        EnabledSetFPSCtrls(true);
}

// Goes from row to preset to number: row 1, Better, has data 1, and PresetValue makes that 70. It
// also runs when code changes the combo, so a caller that wants another number must set it
// afterwards.
void QRecordingCfg::PresetChosen(QComboBoxEx* pPreset, QIntegerParamSetCtrl* pCtrl, int nIndex)
{
    if (!pPreset || !pCtrl)
        return;
    const int nValue = PresetValue(pPreset->itemData(nIndex).toInt());
    if (nValue > 0)
        pCtrl->SetValue(nValue);
}

// Takes a number entered in the quality control and moves the preset to match. If 55 is entered
// while Normal is selected, the preset becomes Better, its slot runs at once and writes 70, and
// the last line restores 55. Without that line the entered number would be lost whenever the band
// changed.
void QRecordingCfg::QualityCommitted(QComboBoxEx* pPreset, QIntegerParamSetCtrl* pCtrl, qlonglong nValue)
{
    if (!pPreset || !pCtrl)
        return;
    const int nPreset = PresetOfQuality(nValue);
    // A changed preset first shows its own value (its slot); the committed
    // value then stands.
    if (nPreset >= 0)
        pPreset->SetCurrentIndexByData(nPreset);
    pCtrl->SetValue(static_cast<int>(nValue));
}

void QRecordingCfg::OnVideoQualityChanged(int nQuality)
{
    PresetChosen(m_pVideoPresetCombo, m_pVideoQualityCtrl, nQuality);
}

void QRecordingCfg::OnVideoQualityCtrlChanged(QString str, qlonglong nValue)
{
    // The name is no help here: both quality controls report as "Quality". Separate slots tell
    // video and pictures apart instead.
    Q_UNUSED(str);
    QualityCommitted(m_pVideoPresetCombo, m_pVideoQualityCtrl, nValue);
}

void QRecordingCfg::OnImgFormatChanged(int nFormat)
{
    // Picking row 2 gives data 1, JPG, and shows the quality row; BMP and RAW hide it. The hidden
    // quality keeps its number and is still saved.
    if (m_pImgFormatCombo)
        SetVisiableImgSaveQuality(m_pImgFormatCombo->itemData(nFormat).toInt() == kFormatJpg);
}

void QRecordingCfg::OnImgQualityChanged(int nQuality)
{
    PresetChosen(m_pImgPresetCombo, m_pImgQualityCtrl, nQuality);
}

void QRecordingCfg::OnImgQualityCtrlChanged(QString str, qlonglong nValue)
{
    Q_UNUSED(str);
    QualityCommitted(m_pImgPresetCombo, m_pImgQualityCtrl, nValue);
}

void QRecordingCfg::OnRadioSavePicMode(int nSavePicMode)
{
    // Works like OnRadioSaveMode one level down: one rule's rows are shown and the other's hidden.
    // SetVisibleImgSaveCtrls also calls it, to narrow the view to the selected rule.
    if (nSavePicMode == kByFrame) {
        SetVisibleImgSaveNumCtrls(true);
        SetVisibleImgSaveByTimeCtrls(false);
    } else if (nSavePicMode == kByTime) {
        SetVisibleImgSaveNumCtrls(false);
        SetVisibleImgSaveByTimeCtrls(true);
    }
}

void QRecordingCfg::OnCheckFixedFrames(int nState)
{
    // Runs on user clicks and when Initialize changes the box, so loading a stored true enables
    // the limit at once.
    EnabledImgSaveFixedFramesCtrls(nState == Qt::Checked);
}

void QRecordingCfg::OnCheckFixedTime(int nState)
{
    // Only a full tick enables the time limit; the value and unit are kept while greyed and are
    // still stored by SaveCfgInfo.
    EnabledImgSaveFixedTimeCtrls(nState == Qt::Checked);
}
