/*
 * Draws the title bar of a dock and turns presses on it into closing, nothing or dragging. What it
 * does to the dock goes through parentWidget(), so it works only while its direct parent is a
 * QDockWidget; under another parent it is treated as a horizontal bar and closing has no effect.
 */
#include "QDockTitleBar.h"

#include "QImageButton.h"

#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include <new>

QDockTitleBar::QDockTitleBar(QWidget* parent)
    : QWidget(parent)
{
    // Also reached when the close connection fails. Throwing leaves no half-built bar, and the
    // QWidget base, already constructed, deletes the children made so far.
    if (!InitWidget())
        throw std::bad_alloc();
    QPalette pal = palette();
    pal.setColor(backgroundRole(), QColor(213, 220, 230));
    setPalette(pal);
    setAutoFillBackground(true);
}

QDockTitleBar::~QDockTitleBar() = default;

bool QDockTitleBar::InitWidget()
{
    m_pCloseBtn = new (std::nothrow) QImageButton(false);
    if (!m_pCloseBtn)
        return false;
    m_pCloseBtn->setParent(this);
    m_pLayout = new (std::nothrow) QHBoxLayout;
    m_pTitleLabel = new (std::nothrow) QLabel(this);
    if (!m_pLayout || !m_pTitleLabel)
        return false;
    // Dock titles can name a camera: shown as plain text.
    m_pTitleLabel->setTextFormat(Qt::PlainText);
    m_pTitleLabel->setStyleSheet(QStringLiteral("QLabel{color:#666666;font-size:14px;font-family:FZShuSong-Z01S;}"));
    m_pCloseBtn->setToolTip(tr("Close"));
    m_pCloseBtn->SetBtnImage(QStringLiteral(":/JAS/Resources/function btn/del.png"),
                             QStringLiteral(":/JAS/Resources/function btn/del_hov.png"),
                             QStringLiteral(":/JAS/Resources/function btn/del_sel.png"),
                             QStringLiteral(":/JAS/Resources/function btn/del_dis.png"));
    m_pCloseBtn->setFixedSize(16, 16);
    m_pLayout->setContentsMargins(1, 1, 1, 1);
    m_pLayout->addSpacing(10);
    m_pLayout->addWidget(m_pTitleLabel);
    m_pLayout->addStretch();
    m_pLayout->addWidget(m_pCloseBtn);
    m_pLayout->addSpacing(10);
    setLayout(m_pLayout);
    const bool bOk = connect(m_pCloseBtn, SIGNAL(clicked()), this, SLOT(OnBtnClose()));
    setFixedHeight(29);
    return bOk;
}

void QDockTitleBar::SetTitle(QString strTitle)
{
    if (m_pTitleLabel)
        m_pTitleLabel->setText(strTitle);
}

bool QDockTitleBar::IsVerticalBar() const
{
    const QDockWidget* pDock = qobject_cast<const QDockWidget*>(parentWidget());
    return pDock && (pDock->features() & QDockWidget::DockWidgetVerticalTitleBar);
}

QSize QDockTitleBar::minimumSizeHint() const
{
    // A vertical bar swaps the two numbers to 17 by 200.
    const QSize size(200, 17);
    return IsVerticalBar() ? size.transposed() : size;
}

QSize QDockTitleBar::sizeHint() const
{
    return minimumSizeHint();
}

void QDockTitleBar::OnBtnClose()
{
    if (QDockWidget* pDock = qobject_cast<QDockWidget*>(parentWidget()))
        pDock->close();
}

void QDockTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (!event)
        return;
    const QPoint pos = event->localPos().toPoint();
    const QRect rc = rect();
    int x = pos.x();
    int right = rc.right();
    // In a vertical bar the closing end is the top: with height 300, a press at y 20 gives x 279
    // and right 299, so d is 10 and the zone is 0.
    if (IsVerticalBar()) {
        // Measured along the bar from its other end.
        x = (rc.height() - 1) - pos.y();
        right = rc.height() - 1;
    }
    const int d = right - x - 10;
    // Steps of 13 pixels, counted from 10 pixels inside the end. In a bar 300 wide, x 277 to 299
    // gives zone 0 and closes, since -10 / 13 also truncates to 0; x 264 to 276 gives zone 1 and
    // drags like the rest; x 251 to 263 gives zone 2 and is swallowed.
    const int zone = d / 13;
    if (zone == 0) {
        event->accept();
        OnBtnClose();
        return;
    }
    if (zone == 2) {
        event->accept();
        return;
    }
    // Anywhere else the press goes on to the dock, which starts dragging.
    event->ignore();
}

void QDockTitleBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event && event->type() == QEvent::LanguageChange && m_pCloseBtn)
        m_pCloseBtn->setToolTip(tr("Close"));
}
