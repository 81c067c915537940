// Small arithmetic and looks shared by the Features dialog's pages.
#ifndef FEATURESETTINGSHELPERS_H
#define FEATURESETTINGSHELPERS_H

#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QWidget>

#include <limits>

namespace FeatureSettings {

// Pages sit on a plain white ground.
inline void SetWhiteBackground(QWidget* pWidget)
{
    QPalette pal = pWidget->palette();
    pal.setBrush(QPalette::All, pWidget->backgroundRole(), QBrush(QColor(255, 255, 255)));
    pWidget->setPalette(pal);
    pWidget->setAutoFillBackground(true);
}

// A caption beside a page's control: grey, in the program's face.
inline void SetCaptionStyle(QWidget* pLabel)
{
    pLabel->setStyleSheet(QStringLiteral("color:#666666;font-size:13px;font-family:FZShuSong-Z01S;"));
}

// A 64-bit device value narrowed to int: clamped, never truncated.
inline int ClampToInt(long long nValue)
{
    if (nValue > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (nValue < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(nValue);
}

// An increment from a device or a control: below 1 counts as 1.
inline int ValidInc(long long nInc)
{
    return nInc < 1 ? 1 : ClampToInt(nInc);
}

// The grid point min + k x inc at or below nValue (at or above min).
inline long long SnapDown(long long nValue, long long nMin, long long nInc)
{
    if (nInc < 1)
        nInc = 1;
    if (nValue <= nMin)
        return nMin;
    return nMin + ((nValue - nMin) / nInc) * nInc;
}

} // namespace FeatureSettings

#endif
