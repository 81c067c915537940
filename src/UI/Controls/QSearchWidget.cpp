/*
 * Places a flat image button inside a line edit and reserves room for it beside the text.
 */
#include "QSearchWidget.h"

#include "QLineEditEx.h"

#include <QHBoxLayout>

#include <new>

QSearchWidget::QSearchWidget(QWidget* parent, QLineEditEx* pLineEdit)
    : QPushButton(parent)
{
    // The button never takes the keyboard focus from the line edit.
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    if (pLineEdit) {
        QHBoxLayout* pLayout = new (std::nothrow) QHBoxLayout;
        if (pLayout) {
            pLayout->setContentsMargins(0, 0, 0, 0);
            pLayout->addStretch();
            // Installing the layout makes the line edit the button's parent in place of the one
            // passed in. The edit must not have a layout already, as Qt refuses a second one.
            pLayout->addWidget(this);
            pLayout->addSpacing(5);
            pLineEdit->setLayout(pLayout);
        }
        // The 20 pixels on the right stop typed text about where the 16-pixel button begins, 5
        // pixels from the edge.
        pLineEdit->setTextMargins(0, 1, 20, 1);
    }
    setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/JAS/Resources/search.png);}"
                                 "QPushButton:hover{border-image:url(:/JAS/Resources/search_sel.png);}"
                                 "QPushButton:pressed{border-image:url(:/JAS/Resources/search_sel.png);}"
                                 "QPushButton:disabled{border-image:url(:/JAS/Resources/search_dis.png);}"));
}

QSearchWidget::~QSearchWidget() = default;

QSize QSearchWidget::sizeHint() const
{
    return QSize(16, 16);
}
