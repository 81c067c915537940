/*
 * Displays one log line as a card of fixed height, with four captions on the left and their values
 * on the right. The public setters all end in Fill, which overwrites every value, so a card can be
 * reused for another line. The context menu handles Copy inside the card, from the texts on
 * display, while Copy All and Clear are passed on as signals because they concern the whole log.
 * TimeText is shared with the panel, so copied history and cards show times in the same form.
 */
#include "QMessageLogWidget.h"

#include "QPanelRelease.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTextDocument>

#include <new>

namespace {

const char* const kLabelStyle = "color:#666666;font-size:13px;font-family:FZShuSong-Z01S;";

} // namespace

QMessageLogWidget::QMessageLogWidget(QWidget* parent)
    : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(backgroundRole(), QColor(230, 234, 237));
    setPalette(pal);
    setAutoFillBackground(true);
    // The panel's card pitch of 120 is this height plus its layout spacing of 10; change them
    // together.
    setFixedHeight(110);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!InitWidget()) {
        // The destructor does not run when the constructor throws, so the cleanup has to happen
        // here.
        Release();
        throw std::bad_alloc();
    }
}

QMessageLogWidget::~QMessageLogWidget()
{
    Release();
}

bool QMessageLogWidget::InitWidget()
{
    return InitCtrl() && InitLayout();
}

QLabel* QMessageLogWidget::NewLabel(const QString& strText)
{
    QLabel* pLabel = new (std::nothrow) QLabel(this);
    if (!pLabel)
        return nullptr;
    // Log text is shown literally; with QLabel's default automatic format, a message that looks
    // like markup would be rendered as rich text.
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));
    pLabel->setFixedHeight(25);
    pLabel->setText(strText);
    return pLabel;
}

bool QMessageLogWidget::InitCtrl()
{
    // Evaluation stops at the first label that cannot be created, leaving the later pointers
    // unset; the labels already made are children of the card and are deleted with it.
    if (!(m_pLevelCaption = NewLabel(tr("Level:"))) || !(m_pLevelValue = NewLabel(QString())) ||
        !(m_pSourceCaption = NewLabel(tr("Source:"))) || !(m_pSourceValue = NewLabel(QString())) ||
        !(m_pTimeCaption = NewLabel(tr("Time:"))) || !(m_pTimeValue = NewLabel(QString())) ||
        !(m_pMsgCaption = NewLabel(tr("Message:"))) || !(m_pMsgValue = NewLabel(QString())))
        return false;
    m_pLevelValue->setObjectName(QStringLiteral("LevelValue"));
    m_pSourceValue->setObjectName(QStringLiteral("SourceValue"));
    m_pTimeValue->setObjectName(QStringLiteral("TimeValue"));
    m_pMsgValue->setObjectName(QStringLiteral("MsgValue"));

    // The menu has no parent, so Qt's parent-child cleanup does not reach it and Release has to
    // deal with it. Adding actions to a menu does not transfer their ownership; they belong to the
    // card.
    m_pMenu = new (std::nothrow) QMenu();
    m_pActionCopy = new (std::nothrow) QAction(tr("Copy"), this);
    m_pActionCopyAll = new (std::nothrow) QAction(tr("Copy All"), this);
    m_pActionClear = new (std::nothrow) QAction(tr("Clear Message Log"), this);
    if (!m_pMenu || !m_pActionCopy || !m_pActionCopyAll || !m_pActionClear)
        return false;
    m_pMenu->addAction(m_pActionCopy);
    m_pMenu->addAction(m_pActionCopyAll);
    m_pMenu->addAction(m_pActionClear);
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would not
    // open.
    setContextMenuPolicy(Qt::CustomContextMenu);

    if (!connect(this, &QWidget::customContextMenuRequested, this, &QMessageLogWidget::OnShowContextMenu))
        return false;
    // The empty qOverload selects the version without parameters; the checked flag sent by
    // triggered is dropped.
    if (!connect(m_pActionCopy, &QAction::triggered, this, qOverload<>(&QMessageLogWidget::OnActionCopy)))
        return false;
    // Signal to signal: the card has no slot for this and simply passes the request on, as it does
    // for Clear below.
    if (!connect(m_pActionCopyAll, &QAction::triggered, this, &QMessageLogWidget::SigCopyAll))
        return false;
    if (!connect(m_pActionClear, &QAction::triggered, this, &QMessageLogWidget::SigClearLog))
        return false;
    return true;
}

bool QMessageLogWidget::InitLayout()
{
    m_pCaptionGrid = new (std::nothrow) QGridLayout();
    m_pCaptionColumn = new (std::nothrow) QWidget(this);
    m_pValueGrid = new (std::nothrow) QGridLayout();
    m_pValueColumn = new (std::nothrow) QWidget(this);
    m_pRowLayout = new (std::nothrow) QHBoxLayout();
    if (!m_pCaptionGrid || !m_pCaptionColumn || !m_pValueGrid || !m_pValueColumn || !m_pRowLayout)
        return false;

    // Captions and values sit in two separate grids. Their rows line up because both use the same
    // row numbers, the same spacing and labels of equal height.
    m_pCaptionGrid->addWidget(m_pLevelCaption, 0, 0);
    m_pCaptionGrid->addWidget(m_pSourceCaption, 1, 0);
    m_pCaptionGrid->addWidget(m_pTimeCaption, 2, 0);
    m_pCaptionGrid->addWidget(m_pMsgCaption, 3, 0);
    m_pCaptionGrid->setSpacing(10);
    m_pCaptionColumn->setLayout(m_pCaptionGrid);
    // The caption column is fixed, so extra width from a wider panel goes to the values.
    m_pCaptionColumn->setFixedWidth(75);

    m_pValueGrid->addWidget(m_pLevelValue, 0, 0, 1, 8);
    m_pValueGrid->addWidget(m_pSourceValue, 1, 0, 1, 8);
    m_pValueGrid->addWidget(m_pTimeValue, 2, 0, 1, 8);
    m_pValueGrid->addWidget(m_pMsgValue, 3, 0, 1, 8);
    m_pValueGrid->setSpacing(10);
    m_pValueColumn->setLayout(m_pValueGrid);
    m_pValueColumn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_pRowLayout->addWidget(m_pCaptionColumn);
    m_pRowLayout->addWidget(m_pValueColumn);
    m_pRowLayout->setContentsMargins(0, 0, 0, 2);
    setLayout(m_pRowLayout);
    return true;
}

void QMessageLogWidget::Release()
{
    ReleaseOrphans(m_pActionCopy, m_pActionCopyAll, m_pActionClear, m_pMenu);
}

QString QMessageLogWidget::TimeText(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    const QChar zero = QLatin1Char('0');
    // Fields are padded with zeros to a fixed width, so that times line up: 9 h 5 min 7 s 42 ms
    // becomes "09:05:07.042", and month 3 becomes "03". The year is not padded.
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month(), 2, 10, zero).arg(d.day(), 2, 10, zero) +
           QLatin1Char(' ') +
           QStringLiteral("%1:%2:%3.%4")
               .arg(t.hour(), 2, 10, zero)
               .arg(t.minute(), 2, 10, zero)
               .arg(t.second(), 2, 10, zero)
               .arg(t.msec(), 3, 10, zero);
}

void QMessageLogWidget::Fill(int nLevel, const QString& strSource, const QString& strMsg,
                             const QDateTime& time)
{
    if (!m_pLevelValue || !m_pSourceValue || !m_pMsgValue || !m_pTimeValue)
        return;
    m_pTimeValue->setText(TimeText(time));
    // Stays empty for a level outside the three cases, and is still written below, so a reused
    // card does not keep the level of its former line.
    QString strLevel;
    switch (nLevel) {
    case MESSAGE_LOG_LEVEL_CRITICAL:
        strLevel = tr("Critical");
        break;
    case MESSAGE_LOG_LEVEL_WARNING:
        strLevel = tr("Warning");
        break;
    case MESSAGE_LOG_LEVEL_MESSAGE:
        strLevel = tr("Message");
        break;
    }
    m_pLevelValue->setText(strLevel);
    m_pSourceValue->setText(strSource);
    m_pMsgValue->setText(strMsg);
    // A tool tip that looks like markup would be rendered as rich text.
    setToolTip(Qt::convertFromPlainText(strMsg, Qt::WhiteSpaceNormal));
}

void QMessageLogWidget::SetMsgLogInfo(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg)
{
    // Stamps the card with the current time. The panel uses the overloads that take a time
    // instead, so that card and record agree.
    Fill(static_cast<int>(eLevel), strSource, strMsg, QDateTime::currentDateTime());
}

void QMessageLogWidget::ReSetMsgLogInfoBySort(_MESSAGE_LOG_LEVEL_ eLevel, QString strSource, QString strMsg,
                                              QDateTime time)
{
    Fill(static_cast<int>(eLevel), strSource, strMsg, time);
}

void QMessageLogWidget::ReSetMsgLogInfoBySort(int nLevel, QString strSource, QString strMsg, QDateTime time)
{
    // Takes the level as a plain number, the form in which the panel stores it, so unlisted values
    // reach Fill unchanged.
    Fill(nLevel, strSource, strMsg, time);
}

void QMessageLogWidget::OnShowContextMenu(const QPoint& qPos)
{
    Q_UNUSED(qPos);
    // The signal's position is relative to the card, while exec needs screen coordinates, hence
    // the cursor position. exec runs its own event loop until the menu closes, and the actions
    // fire inside it, so the card must outlive this call even when Clear is chosen.
    if (m_pMenu)
        m_pMenu->exec(QCursor::pos());
}

void QMessageLogWidget::OnActionCopy(bool bChecked)
{
    Q_UNUSED(bChecked);
    if (!m_pLevelValue || !m_pSourceValue || !m_pTimeValue || !m_pMsgValue)
        return;
    const QString strGap = QStringLiteral("    ");
    // Built from the labels, so the copy shows exactly what the card shows, with the time in
    // TimeText's form, and ends in a line break.
    const QString strLine = tr("Level: ") + m_pLevelValue->text() + strGap + tr("Source: ") + m_pSourceValue->text() +
                            strGap + tr("Time: ") + m_pTimeValue->text() + strGap + tr("Message: ") +
                            m_pMsgValue->text() + strGap + QStringLiteral("\r\n");
    QClipboard* pClipboard = QApplication::clipboard();
    if (pClipboard)
        pClipboard->setText(strLine, QClipboard::Clipboard);
}

void QMessageLogWidget::OnActionCopy()
{
    OnActionCopy(false);
}

void QMessageLogWidget::changeEvent(QEvent* e)
{
    // The base class handles the event first; QWidget also uses it for style, font and palette
    // changes, which this class leaves to it.
    QWidget::changeEvent(e);
    if (e && e->type() == QEvent::LanguageChange)
        RefreshWidgetInfo();
}

void QMessageLogWidget::RefreshWidgetInfo()
{
    // Change events can arrive before InitCtrl has finished, so the texts are touched only once
    // all of these exist.
    if (!m_pLevelCaption || !m_pSourceCaption || !m_pTimeCaption || !m_pMsgCaption || !m_pActionCopy ||
        !m_pActionCopyAll || !m_pActionClear)
        return;
    m_pLevelCaption->setText(tr("Level:"));
    m_pSourceCaption->setText(tr("Source:"));
    m_pTimeCaption->setText(tr("Time:"));
    m_pMsgCaption->setText(tr("Message:"));
    m_pActionCopy->setText(tr("Copy"));
    m_pActionCopyAll->setText(tr("Copy All"));
    m_pActionClear->setText(tr("Clear Message Log"));
}
