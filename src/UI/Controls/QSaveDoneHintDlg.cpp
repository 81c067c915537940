/*
 * Shows a short-lived message strip that closes itself and can open the saved path. The
 * constructor builds the child widgets, then SetMsgText stores the path and starts the timer whose
 * timeout accepts the dialog. The member pointers double as the built state: Release nulls them,
 * and the methods that use them test for null first.
 */
#include "QSaveDoneHintDlg.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <new>

QSaveDoneHintDlg::QSaveDoneHintDlg(QWidget* parent, QString strMsg, QString strPath)
    : QDialog(parent)
{
    if (!InitWidget()) {
        Release();
        return;
    }
    SetMsgText(strMsg, strPath);
    SetIcon(QPixmap(QStringLiteral(":/JAS/Resources/Hint/figure.png")));
}

QSaveDoneHintDlg::~QSaveDoneHintDlg()
{
    Release();
}

bool QSaveDoneHintDlg::InitWidget()
{
    // Without this attribute the alpha in paintEvent's fill would not let the desktop show
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedHeight(70);
    m_pIconLabel = new (std::nothrow) QLabel(this);
    m_pMsgLabel = new (std::nothrow) QLabel(this);
    m_pViewBtn = new (std::nothrow) QPushButton(tr("View"), this);
    m_pTimer = new (std::nothrow) QTimer(this);
    if (!m_pIconLabel || !m_pMsgLabel || !m_pViewBtn || !m_pTimer)
        return false;
    m_pIconLabel->setFixedSize(32, 32);
    m_pMsgLabel->setTextFormat(Qt::PlainText);
    m_pMsgLabel->setStyleSheet(QStringLiteral("QLabel{color:white;font-size:16px;font-family:Segoe UI;}"));
    m_pMsgLabel->setAlignment(Qt::AlignCenter);
    m_pMsgLabel->setWordWrap(true);
    m_pMsgLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pViewBtn->setFlat(true);
    m_pViewBtn->setFocusPolicy(Qt::NoFocus);
    m_pViewBtn->setFixedHeight(40);
    QFont f = m_pViewBtn->font();
    f.setUnderline(true);
    m_pViewBtn->setFont(f);
    m_pViewBtn->setStyleSheet(
        QStringLiteral("QPushButton{color:#3F85E4;font-size:18px;font-family:Segoe UI;background:transparent;}"));
    if (!connect(m_pTimer, SIGNAL(timeout()), this, SLOT(OnTimerOut()))
        || !connect(m_pViewBtn, SIGNAL(clicked()), this, SLOT(OnLinkBtn())))
        return false;
    m_pLayout = new (std::nothrow) QHBoxLayout;
    if (!m_pLayout)
        return false;
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addSpacing(32);
    m_pLayout->addWidget(m_pIconLabel);
    m_pLayout->addSpacing(10);
    m_pLayout->addWidget(m_pMsgLabel);
    m_pLayout->addSpacing(15);
    m_pLayout->addWidget(m_pViewBtn);
    m_pLayout->addStretch();
    setLayout(m_pLayout);
    return true;
}

// Only the pointers are cleared and nothing is deleted here. In the destructor this runs before Qt
// destroys the children, so m_pTimer can still be stopped.
void QSaveDoneHintDlg::Release()
{
    // The children belong to the dialog through Qt's parent chain. A toast
    // that could not be built keeps no running timer.
    if (m_pTimer)
        m_pTimer->stop();
    m_pLayout = nullptr;
    m_pIconLabel = nullptr;
    m_pMsgLabel = nullptr;
    m_pViewBtn = nullptr;
    m_pTimer = nullptr;
}

void QSaveDoneHintDlg::SetMsgText(QString strMsg, QString strPath)
{
    if (!m_pMsgLabel)
        return;
    m_pMsgLabel->setText(strMsg);
    m_strPath = strPath;
    // Starting a running timer restarts it: a new message set 1500 ms after the first keeps the
    // strip up until 3500 ms.
    if (m_pTimer)
        m_pTimer->start(2000);
}

void QSaveDoneHintDlg::SetIcon(QPixmap pixmap)
{
    if (m_pIconLabel)
        m_pIconLabel->setPixmap(pixmap);
}

void QSaveDoneHintDlg::OnTimerOut()
{
    // The timer is not single-shot, so it would fire again every 2000 ms if it were not stopped.
    if (m_pTimer)
        m_pTimer->stop();
    accept();
}

void QSaveDoneHintDlg::OnLinkBtn()
{
    // Opens the path with the desktop's default handler. The timer is left running, so the strip
    // still closes on time.
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_strPath));
}

void QSaveDoneHintDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // Alpha 204 of 255 makes the dark fill 80 percent opaque.
    painter.fillRect(rect(), QColor(51, 51, 51, 204));
}

void QSaveDoneHintDlg::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only the button text is translated again; the message came ready-made from the caller.
    if (event && event->type() == QEvent::LanguageChange && m_pViewBtn)
        m_pViewBtn->setText(tr("View"));
}
