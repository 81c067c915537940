/*
 * Gives both constructors the same grey 13-pixel text through InitStyle, with the font family
 * chosen by the edition macro.
 */
#include "QStaticLabel.h"

QStaticLabel::QStaticLabel(QWidget* parent, Qt::WindowFlags f)
    : QLabel(parent, f)
{
    InitStyle();
}

QStaticLabel::QStaticLabel(const QString& strText, QWidget* parent, Qt::WindowFlags f)
    : QLabel(strText, parent, f)
{
    InitStyle();
}

QStaticLabel::~QStaticLabel() = default;

void QStaticLabel::InitStyle()
{
#ifdef JAS_EDITION_FIRMWARE
    // The type selector also reaches any QLabel placed inside this one.
    setStyleSheet(QStringLiteral("QLabel{color:#666666;font-size:13px;font-family:Segoe UI;}"));
#else
    setStyleSheet(QStringLiteral("QLabel{color:#666666;font-size:13px;font-family:FZShuSong-Z01S;}"));
#endif
}
