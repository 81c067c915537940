/*
 * Keeps the full status text apart from what the field displays. ShowFitted derives the displayed
 * text from it and runs again after a new status, a resize or a font or style change, so a widened
 * field regains the hidden part.
 */
#include "QStatusLabel.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>

QStatusLabel::QStatusLabel(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setReadOnly(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral(
        "QLineEdit{border-left:1px solid #ecf4f4;border-top:1px solid #ecf4f4;border-bottom:1px solid #ecf4f4;"
        "border-right:1px solid #666666;border-radius:8px;selection-background-color:#ecf4f4;"
        "color:#666666;font-size:13px;font-family:FZShuSong-Z01S;}"
        "QLineEdit:read-only{background-color:#ecf4f4;}"));
}

QStatusLabel::~QStatusLabel() = default;

void QStatusLabel::SetStatusText(const QString& strText)
{
    m_strStatusText = strText;
    ShowFitted();
}

QSize QStatusLabel::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    // QWIDGETSIZE_MAX means no maximum was set; a maximum of 300 makes the preferred width 300.
    if (maximumWidth() < QWIDGETSIZE_MAX)
        size.setWidth(maximumWidth());
    return size;
}

void QStatusLabel::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    ShowFitted();
}

void QStatusLabel::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        ShowFitted();
}

// The room is the edit's text area less the two pixels it keeps either side
// of the text.
void QStatusLabel::ShowFitted()
{
    // Applies the style sheet's font first, so that the text is measured as it will be drawn.
    ensurePolished();
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QMargins margins = textMargins();
    const int nRoom = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).width() - margins.left() -
                      margins.right() - 4;
    // A contents width of 100 without margins leaves 96 for the text. qMax covers a field still
    // too narrow to have any room.
    const QString strShown = fontMetrics().elidedText(m_strStatusText, Qt::ElideRight, qMax(0, nRoom));
    const bool bShortened = strShown != m_strStatusText;
    setToolTip(bShortened ? m_strStatusText : QString());
    // Skipping an equal text avoids a needless textChanged signal.
    if (text() != strShown)
        setText(strShown);
    // The start of the text is what the field shows, not its end.
    setCursorPosition(0);
}
