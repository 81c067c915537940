/*
 * Builds a frameless dialog that paints its own title row, side lines and bottom row, and handles
 * dragging, closing and activation colours itself. InitWidget makes the widgets, then the layouts,
 * then the connections, in that order because each step uses what the one before made; the first
 * failure stops it and leaves m_bBuilt false. The constructor drops that result, so callers ask
 * IsBuilt. The mouse handlers share m_ptPress and m_bDrag: a press records them, a move reads
 * them, and a release or a press on the close button ends the drag.
 */
#include "QDialogEx.h"

#include "QFrameParts.h"
#include "QImageButton.h"
#include "QPushButtonEx.h"
#include "QPushButtonExColor.h"
#include "QUbuntuCheck.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <new>

namespace {
#ifdef JAS_EDITION_MAIN
const int kTitleHeight = 34;
const int kCloseSize = 28;
const int kBarHeight = 45;
// The #names in these sheets must equal the object names given to CreateContent in CreateCtrl, or
// the tiles lose their colour.
const char* const kSideSheetLeft = "#ContentLeft{background-color:rgb(0, 65, 128);}";
const char* const kSideSheetRight = "#ContentRight{background-color:rgb(0, 65, 128);}";
const char* const kMidSheet = "#ContentMid{background-color:rgb(255, 255, 255);}";
#else
const int kTitleHeight = 30;
const int kCloseSize = 30;
const int kBarHeight = 52;
const char* const kSideSheetLeft = "#ContentLeft{background-color:rgb(195, 195, 195);}";
const char* const kSideSheetRight = "#ContentRight{background-color:rgb(195, 195, 195);}";
const char* const kMidSheet = "#ContentMid{background-color:rgb(244, 244, 244);}";
#endif
// A press on the close button corner never drags.
const int kCloseZone = 28;
} // namespace

QDialogEx::QDialogEx(int nBottomStyle, QWidget* parent)
    : m_nBottomStyle(nBottomStyle)
{
    // m_bUbuntu must be known before InitWidget, as CreateLayout picks the close button's side
    // from it. setParent also has to come first: it resets the window flags, which InitWidget then
    // sets for a separate frameless window.
    m_bUbuntu = IsUbuntuSystem();
    setParent(parent);
    InitWidget();
}

QDialogEx::~QDialogEx() = default;

bool QDialogEx::IsUbuntuSystem()
{
    return QUbuntuCheck::IsUbuntu();
}

bool QDialogEx::InitWidget()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    if (!CreateCtrl() || !CreateLayout() || !ConnectSlot())
        return false;
    // The dialog filters its own events, so eventFilter sees its activation changes. This happens
    // only once all parts exist.
    installEventFilter(this);
    m_bBuilt = true;
    return true;
}

bool QDialogEx::CreateCtrl()
{
    if (!m_pTitleLeft) {
        m_pTitleLeft = new (std::nothrow) QLabel(this);
        if (!m_pTitleLeft)
            return false;
        m_pTitleLeft->setFixedSize(6, kTitleHeight);
        m_pTitleLeft->setPixmap(QPixmap(QStringLiteral(":/JAS/Resources/dialog/dialog_title_left.png")));
    }
    if (!m_pTitleMid) {
        m_pTitleMid = new (std::nothrow) QLabel(this);
        if (!m_pTitleMid)
            return false;
        m_pTitleMid->setFixedHeight(kTitleHeight);
        m_pTitleMid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QPalette pal = m_pTitleMid->palette();
        // The pixmap brush repeats across the tile, so the title picture fits any dialog width;
        // auto-fill is needed for the palette brush to be painted.
        pal.setBrush(m_pTitleMid->backgroundRole(),
                     QBrush(QPixmap(QStringLiteral(":/JAS/Resources/dialog/dialog_title_middle.png"))));
        m_pTitleMid->setPalette(pal);
        m_pTitleMid->setAutoFillBackground(true);
    }
    if (!m_pTitleRight) {
        m_pTitleRight = new (std::nothrow) QLabel(this);
        if (!m_pTitleRight)
            return false;
        m_pTitleRight->setFixedSize(6, kTitleHeight);
        m_pTitleRight->setPixmap(QPixmap(QStringLiteral(":/JAS/Resources/dialog/dialog_title_right.png")));
    }
    if (!CreateContent("ContentLeft", QString::fromLatin1(kSideSheetLeft), "ContentMid", QString::fromLatin1(kMidSheet),
                       "ContentRight", QString::fromLatin1(kSideSheetRight)))
        return false;
    // Bottom row by style; any other style value has no bottom tiles.
    const char* names[3] = {nullptr, nullptr, nullptr};
    QString sheets[3];
    int nHeight = 1;
    if (m_nBottomStyle == 0) {
        names[0] = "bottomleftNon";
        names[1] = "bottommidnon";
        names[2] = "bottomrightnon";
        // With i at 0 the selector becomes #bottomleftNon, the same name NewTile gives the widget,
        // so the rule reaches that tile.
        for (int i = 0; i < 3; ++i)
            sheets[i] = QStringLiteral("#%1{background-color:rgb(195, 195, 195);}").arg(QLatin1String(names[i]));
    } else if (m_nBottomStyle == 1 || m_nBottomStyle == 2) {
        const bool bDark = m_nBottomStyle == 1;
        names[0] = bDark ? "bottomleftdark" : "bottomleftlight";
        names[1] = bDark ? "bottommiddark" : "bottommidlight";
        names[2] = bDark ? "bottomrightdark" : "bottomrightlight";
        const char* const files[3] = {"left", "middle", "right"};
        // For the left tile, style 1 gives dialog_bottom2_left.png and style 2 gives
        // dialog_bottom_left.png.
        for (int i = 0; i < 3; ++i)
            sheets[i] = QStringLiteral("#%1{border-image: url(:/JAS/Resources/dialog/dialog_bottom%2_%3.png);}")
                            .arg(QLatin1String(names[i]), QLatin1String(bDark ? "2" : ""), QLatin1String(files[i]));
        nHeight = kBarHeight;
    }
    if (names[0]) {
        if (!m_pBottomLeft && !(m_pBottomLeft = QFrameParts::NewTile(this, names[0], sheets[0])))
            return false;
        if (!m_pBottomMid && !(m_pBottomMid = QFrameParts::NewTile(this, names[1], sheets[1])))
            return false;
        if (!m_pBottomRight && !(m_pBottomRight = QFrameParts::NewTile(this, names[2], sheets[2])))
            return false;
        // Style 0 keeps the outer tiles as narrow as the one-pixel side lines above them; the bars
        // use 6 pixels like the title's end pieces.
        const int nSide = m_nBottomStyle == 0 ? 1 : 6;
        m_pBottomLeft->setFixedSize(nSide, nHeight);
        m_pBottomRight->setFixedSize(nSide, nHeight);
        m_pBottomMid->setFixedHeight(nHeight);
        m_pBottomMid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
#ifdef JAS_EDITION_MAIN
    // StackFrame adds this line under the bottom row when it exists, so it has to be made before
    // CreateLayout runs.
    if (m_nBottomStyle == 0 && !m_pBottomLine) {
        m_pBottomLine = QFrameParts::NewBottomLine(this, "BottomLine",
                                                   QStringLiteral("#BottomLine{background-color:rgb(0, 65, 128);}"));
        if (!m_pBottomLine)
            return false;
    }
#endif
    if (!m_pCloseBtn) {
        m_pCloseBtn = new (std::nothrow) QImageButton(false);
        if (!m_pCloseBtn)
            return false;
        m_pCloseBtn->setParent(this);
        m_pCloseBtn->setFixedSize(kCloseSize, kCloseSize);
        m_pCloseBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_pCloseBtn->setFocusPolicy(Qt::NoFocus);
        m_pCloseBtn->SetBtnImage(QStringLiteral(":/JAS/Resources/dialog/title_close.png"),
                                 QStringLiteral(":/JAS/Resources/dialog/title_close_hov.png"),
                                 QStringLiteral(":/JAS/Resources/dialog/title_close_sel.png"),
                                 QStringLiteral(":/JAS/Resources/dialog/title_close_dis.png"));
    }
    if (!m_pTitleLabel) {
        m_pTitleLabel = new (std::nothrow) QLabel(this);
        if (!m_pTitleLabel)
            return false;
        // Titles may carry camera names: never interpret them as markup.
        m_pTitleLabel->setTextFormat(Qt::PlainText);
#ifdef JAS_EDITION_MAIN
        QPalette pal = m_pTitleLabel->palette();
        pal.setColor(QPalette::All, QPalette::WindowText, Qt::white);
        m_pTitleLabel->setPalette(pal);
        QFont f = m_pTitleLabel->font();
        f.setFamily(QStringLiteral("FZShuSong-Z01S"));
        f.setPixelSize(14);
        m_pTitleLabel->setFont(f);
#endif
    }
#ifdef JAS_EDITION_MAIN
    // Both buttons are made for every bottom style, since CreateLayout puts them in the bottom row
    // and ConnectSlot wires Cancel without checking for null.
    if (!m_pOKBtn) {
        m_pOKBtn = new (std::nothrow) QPushButtonExColor(tr("OK"), this);
        if (!m_pOKBtn)
            return false;
        m_pOKBtn->setFixedSize(90, 30);
    }
    if (!m_pCancelBtn) {
        m_pCancelBtn = new (std::nothrow) QPushButtonEx(tr("Cancel"), this);
        if (!m_pCancelBtn)
            return false;
        m_pCancelBtn->setFixedSize(90, 30);
        QFont f = m_pCancelBtn->font();
        f.setFamily(QStringLiteral("FZShuSong-Z01S"));
        f.setPixelSize(14);
        m_pCancelBtn->setFont(f);
    }
#endif
    return true;
}

// Works from the inside out: buttons into the middle bottom tile, title and close button into the
// middle title tile, then the three rows into one column through StackFrame.
bool QDialogEx::CreateLayout()
{
    // Without bottom tiles (an unknown bottom style) the frame cannot be
    // laid out.
    if (!m_pBottomLeft || !m_pBottomMid || !m_pBottomRight)
        return false;
#ifdef JAS_EDITION_MAIN
    if (m_nBottomStyle == 0) {
        // The one-pixel bottom row hides OK and Cancel: they must neither
        // take the focus nor answer Enter for the dialog.
        for (QPushButton* pBtn : {static_cast<QPushButton*>(m_pOKBtn), static_cast<QPushButton*>(m_pCancelBtn)}) {
            // A push button inside a dialog is auto-default unless told otherwise, and Enter could
            // then click it.
            pBtn->setAutoDefault(false);
            pBtn->setFocusPolicy(Qt::NoFocus);
        }
    }
    if (!m_pBtnLayout) {
        m_pBtnLayout = new (std::nothrow) QHBoxLayout;
        if (!m_pBtnLayout)
            return false;
        m_pBtnLayout->setSpacing(10);
        m_pBtnLayout->setContentsMargins(10, 10, 10, 10);
        m_pBtnLayout->addStretch();
        m_pBtnLayout->addWidget(m_pOKBtn);
        m_pBtnLayout->addWidget(m_pCancelBtn);
        m_pBottomMid->setLayout(m_pBtnLayout);
    }
#endif
    if (!m_pTitleLayout) {
        m_pTitleLayout = new (std::nothrow) QHBoxLayout;
        if (!m_pTitleLayout)
            return false;
        m_pTitleLayout->setContentsMargins(0, 0, 0, 0);
        // The close button sits at the left end on Ubuntu and at the right end elsewhere; the
        // stretch takes the spare width and keeps the title to the left in both cases.
        if (m_bUbuntu) {
            m_pTitleLayout->addWidget(m_pCloseBtn);
            m_pTitleLayout->addWidget(m_pTitleLabel);
            m_pTitleLayout->addStretch();
        } else {
            m_pTitleLayout->addWidget(m_pTitleLabel);
            m_pTitleLayout->addStretch();
            m_pTitleLayout->addWidget(m_pCloseBtn);
        }
        m_pTitleMid->setLayout(m_pTitleLayout);
    }
    if (!m_pBottomRow && !(m_pBottomRow = QFrameParts::NewRow(m_pBottomLeft, m_pBottomMid, m_pBottomRight)))
        return false;
    return StackFrame(m_pTitleLeft, m_pTitleMid, m_pTitleRight, m_pBottomRow);
}

bool QDialogEx::ConnectSlot()
{
    // SIGNAL and SLOT are matched by text at run time, so a changed signature still compiles and
    // shows up here as a false connection, which fails InitWidget.
    if (!connect(m_pCloseBtn, SIGNAL(clicked()), this, SLOT(OnClickedClose())))
        return false;
    if (!connect(m_pCloseBtn, SIGNAL(SigButtonPressed(int)), this, SLOT(OnPressedClose(int))))
        return false;
#ifdef JAS_EDITION_MAIN
    if (!connect(m_pCancelBtn, SIGNAL(clicked()), this, SLOT(OnBtnCancel())))
        return false;
#endif
    return true;
}

// The string is changed in place, so passing the same variable twice adds up: "Log" gets one space
// in front, then two. Pass a fresh copy for each call.
void QDialogEx::SetTitleText(QString& strTitle)
{
    strTitle = QStringLiteral(" ") + strTitle;
    if (m_pTitleLabel)
        m_pTitleLabel->setText(strTitle);
    setWindowTitle(strTitle);
}

#ifdef JAS_EDITION_MAIN
// The dialog keeps ownership of the button. No slot in this class answers its click, so the caller
// connects it. Null when construction stopped before making it.
QPushButtonExColor* QDialogEx::GetOKBtn()
{
    return m_pOKBtn;
}

void QDialogEx::OnBtnCancel()
{
    reject();
}
#endif

int QDialogEx::exec(bool bApplicationModal)
{
    // Modality must be set before the window is shown, as a change on a visible one has no effect.
    // Both values hold the caller until the dialog ends; false only narrows the blocked input to
    // the windows related through the parent chain.
    setWindowModality(bApplicationModal ? Qt::ApplicationModal : Qt::WindowModal);
    return QDialog::exec();
}

void QDialogEx::OnClickedClose()
{
    // QDialog's own close handler rejects a visible dialog, so exec ends with Rejected.
    close();
}

void QDialogEx::OnPressedClose(int iButtonIndex)
{
    Q_UNUSED(iButtonIndex);
    m_bDrag = false;
}

// The title row's labels do not take mouse presses, so Qt hands these on to the dialog with the
// position in its coordinates. The drag zone has the middle tile's size and starts at the dialog's
// top left corner: with a 30 pixel title a press at y 29 drags, one at y 30 does not.
void QDialogEx::mousePressEvent(QMouseEvent* event)
{
    if (!event)
        return;
    m_ptPress = event->localPos().toPoint();
    const QSize zone = m_pTitleMid ? m_pTitleMid->size() : QSize();
    m_bDrag = QRect(QPoint(0, 0), zone).contains(m_ptPress);
}

void QDialogEx::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    m_bDrag = false;
}

void QDialogEx::mouseMoveEvent(QMouseEvent* event)
{
    if (!event || isMaximized())
        return;
    if (QRect(0, 0, kCloseZone, kCloseZone).contains(m_ptPress))
        m_bDrag = false;
    // Keeps the grabbed point under the cursor: pressed at (40, 10) with the cursor now at (500,
    // 300), the window's corner goes to (460, 290). The signal carries this target even when
    // m_bDrag is false and the dialog stays put.
    const QPoint target = event->globalPos() - m_ptPress;
    emit SigMoveDialog(target);
    if (m_bDrag)
        move(target);
}

void QDialogEx::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event && event->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

bool QDialogEx::eventFilter(QObject* watched, QEvent* event)
{
    if (m_bTitleColor && watched == this && event) {
        if (event->type() == QEvent::WindowActivate)
            SetActivateDialg();
        else if (event->type() == QEvent::WindowDeactivate)
            SetDeactivateDilog();
    }
    return QDialog::eventFilter(watched, event);
}

void QDialogEx::SetActivateDialg()
{
    if (!m_pContentLeft || !m_pContentRight)
        return;
    m_pContentLeft->setStyleSheet(QString::fromLatin1(kSideSheetLeft));
    m_pContentRight->setStyleSheet(QString::fromLatin1(kSideSheetRight));
}

void QDialogEx::SetDeactivateDilog()
{
    if (!m_pContentLeft || !m_pContentRight)
        return;
#ifdef JAS_EDITION_MAIN
    // The main program's dialogs look the same active and inactive.
    m_pContentLeft->setStyleSheet(QString::fromLatin1(kSideSheetLeft));
    m_pContentRight->setStyleSheet(QString::fromLatin1(kSideSheetRight));
#else
    m_pContentLeft->setStyleSheet(QStringLiteral("#ContentLeft{background-color:rgb(200, 200, 200);}"));
    m_pContentRight->setStyleSheet(QStringLiteral("#ContentRight{background-color:rgb(200, 200, 200);}"));
#endif
}

// Runs on a language change. The title is the caller's text, so the caller has to set it again.
void QDialogEx::RefreshWidgetInfo()
{
#ifdef JAS_EDITION_MAIN
    if (m_pOKBtn && m_pCancelBtn) {
        m_pOKBtn->setText(tr("OK"));
        m_pCancelBtn->setText(tr("Cancel"));
    }
#endif
}
