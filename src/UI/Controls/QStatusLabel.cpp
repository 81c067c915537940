#include "QStatusLabel.h"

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
