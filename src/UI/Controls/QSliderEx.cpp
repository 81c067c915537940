/*
 * Styles a slider with images and emits SigSaveParam on each mouse release. Both constructors
 * share InitStyle, whose groove and handle rules cover the horizontal orientation only.
 */
#include "QSliderEx.h"

QSliderEx::QSliderEx(QWidget* parent)
    : QSlider(parent)
{
    InitStyle();
}

QSliderEx::QSliderEx(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
    InitStyle();
}

QSliderEx::~QSliderEx() = default;

void QSliderEx::InitStyle()
{
    setObjectName(QStringLiteral("QSliderEx"));
    // The handle is taller than its groove: the -6 margin lets it reach 6 pixels past each side,
    // and 2 + 6 + 6 gives its height of 14.
    setStyleSheet(QStringLiteral(
        "#QSliderEx::groove:horizontal{image:url(:/JAS/Resources/slider/sliderbarnormal.png);height:2px;margin:1px 0;}"
        "#QSliderEx::add-page{border-image:url(:/JAS/Resources/slider/sliderbarnormal.png);}"
        "#QSliderEx::sub-page{border-image:url(:/JAS/Resources/slider/sliderbarnormal_act.png);}"
        "#QSliderEx::sub-page:horizontal:disabled{border-image:url(:/JAS/Resources/slider/sliderbardis.png);}"
        "#QSliderEx::handle:horizontal{border-image:url(:/JAS/Resources/slider/sliderhorizontalthumb.png);width:9px;height:14px;margin:-6 0px;}"
        "#QSliderEx::handle:horizontal:hover{border-image:url(:/JAS/Resources/slider/sliderhorizontalthumb_hov.png);width:9px;height:14px;margin:-6 0px;}"
        "#QSliderEx::handle:horizontal:pressed{border-image:url(:/JAS/Resources/slider/sliderhorizontalthumb_sel.png);width:9px;height:14px;margin:-6 0px;}"
        "#QSliderEx::handle:horizontal:disabled{border-image:url(:/JAS/Resources/slider/sliderhorizontalthumb_dis.png);width:9px;height:14px;margin:-6 0px;}"));
    QFont f = font();
    f.setFamily(QStringLiteral("FZShuSong-Z01S"));
    f.setPixelSize(12);
    setFont(f);
}

void QSliderEx::mouseReleaseEvent(QMouseEvent* ev)
{
    // Emitted before the base handles the release, so the slider still counts as held down in
    // connected slots. With tracking on, Qt's default, value() is already current.
    emit SigSaveParam();
    QSlider::mouseReleaseEvent(ev);
}
