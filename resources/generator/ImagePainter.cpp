/*
 * Paints the user interface's images in code with QPainter, from a small palette of file-local
 * colours. One group of functions returns finished images: they start from a canvas, choose
 * colours from the state or type, paint the background and then the marks on top. The other group,
 * the glyphs, draws a symbol into a rectangle of a painter the caller owns. Glyph, Button and
 * AppIcon join the two by taking a glyph function and calling it last with a centred square from
 * GlyphBox. Nothing is remembered between calls, but a glyph inherits the painter's current pen
 * and brush, so it has to set those it depends on.
 */
#include "ImagePainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor kGlyph(0x66, 0x66, 0x66);
// The lighter() and darker() shades below are computed from this colour and follow a change to it.
// kAccentDark and kAccentLight are fixed values and have to be adjusted by hand.
const QColor kAccent(0x3e, 0x86, 0xe3);
const QColor kAccentDark(0x2d, 0x5f, 0xa4);
const QColor kAccentLight(0xe3, 0xee, 0xfc);
const QColor kDisabled(0xc8, 0xc8, 0xc8);
const QColor kLine(0xc3, 0xc3, 0xc3);
// Used for the faces of danger buttons on the title row and as the ground behind the crosses of
// HintIcon and StatusIcon.
const QColor kDanger(0xe0, 0x43, 0x43);

QImage Blank(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so without this fill garbage would show wherever a
    // painter leaves the canvas untouched.
    img.fill(Qt::transparent);
    return img;
}

// The round cap also shapes drawPoint: a point becomes a round dot as wide as the pen, which
// HintIcon uses for the dots of its signs.
QPen Stroke(const QColor& c, qreal w)
{
    QPen pen(c, w);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The square inside r where a glyph is drawn, with a margin.
QRectF GlyphBox(const QRectF& r, qreal fxScale)
{
    // The shorter side decides, so the square fits in both directions. A 40 x 26 area at scale 0.6
    // gives a side of 15.6, placed at (12.2, 5.2).
    const qreal side = qMin(r.width(), r.height()) * fxScale;
    return QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
}

qreal LineWidth(const QRectF& r)
{
    // A tenth of the width, so strokes scale with the glyph: 20 wide gives 2. Below a width of 12
    // the floor of 1.2 takes over and keeps small glyphs visible.
    return qMax<qreal>(1.2, r.width() / 10.0);
}

} // namespace

// The palette is local to this file; these two accessors let other code paint in matching colours.
QColor ImagePainter::Accent() { return kAccent; }
QColor ImagePainter::AccentDark() { return kAccentDark; }

// Normal falls to the default branch and yields an empty string, so the resting state adds nothing
// to a name. Pressed maps to "_sel".
QString ImagePainter::Suffix(State eState)
{
    switch (eState) {
    case Hover: return QStringLiteral("_hov");
    case Pressed: return QStringLiteral("_sel");
    case Disabled: return QStringLiteral("_dis");
    default: return QString();
    }
}

// A bare symbol with no face behind it. The glyph gets 80% of the shorter side, so a 16 x 16 image
// leaves a margin of 1.6 for strokes that overshoot the box. The function is called unchecked and
// must be valid.
QImage ImagePainter::Glyph(QSize size, const QColor& color, GlyphFn glyph)
{
    QImage img = Blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    glyph(p, GlyphBox(QRectF(QPointF(0, 0), QSizeF(size)), 0.8), color);
    return img;
}

// Picks a face and an ink from surface and state, paints the face if there is one, then lets the
// glyph draw over it. bDanger has an effect only on the title surface.
QImage ImagePainter::Button(QSize size, Surface eSurface, State eState, GlyphFn glyph, bool bDanger)
{
    QImage img = Blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    // Transparent stands for "no face": states that don't assign one skip the background painting
    // below.
    QColor face = Qt::transparent;
    // Starts as an invalid colour, so a surface added to the switch has to set the ink for every
    // state.
    QColor ink;
    switch (eSurface) {
    case OnLight:
        // The pressed ink turns white because the face behind it becomes the dark accent; the grey
        // used at rest would hardly stand out there.
        ink = eState == Normal ? kGlyph : eState == Hover ? kAccent
            : eState == Pressed ? QColor(Qt::white) : kDisabled;
        if (eState == Hover) face = kAccentLight;
        if (eState == Pressed) face = kAccentDark;
        break;
    case OnTitle:
        // The ordinary title faces are translucent white or black, so the title row shows through:
        // alpha 55 of 255 lightens it by about a fifth. Danger faces are opaque.
        ink = eState == Disabled ? QColor(255, 255, 255, 110) : QColor(Qt::white);
        if (eState == Hover) face = bDanger ? kDanger : QColor(255, 255, 255, 55);
        if (eState == Pressed) face = bDanger ? kDanger.darker(130) : QColor(0, 0, 0, 70);
        break;
    case OnToolbar:
        ink = eState == Normal ? QColor(0xee, 0xee, 0xe8) : eState == Disabled
            ? QColor(0x98, 0x98, 0x90) : QColor(Qt::white);
        if (eState == Hover) face = QColor(0x8c, 0x8c, 0x86);
        if (eState == Pressed) face = kAccent;
        break;
    }
    if (face.alpha() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        const qreal radius = eSurface == OnTitle ? 0 : 3;
        // With no pen, the half-unit inset leaves the outermost pixels half covered, which softens
        // the edge of the face. Title faces have square corners.
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    // Height is tested first, so a small title button also gets 0.75. A square button of 20 gets a
    // glyph box of 15; one of 24 gets 14.4 on a light surface and about 10 on the title.
    const qreal scale = size.height() <= 20 ? 0.75 : eSurface == OnTitle ? 0.42 : 0.6;
    glyph(p, GlyphBox(all, scale), ink);
    return img;
}

// nEdge chooses the tile: negative is the left end, zero the middle, positive the right end.
QImage ImagePainter::TitleTile(QSize size, int nEdge)
{
    QImage img = Blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    // The title row is the accent blue with a slightly lighter top edge;
    // the end tiles round the outer corners.
    QPainterPath path;
    if (nEdge == 0) {
        path.addRect(all);
    } else {
        const qreal r = 4;
        // Only the outer top corner may be round. The shape is extended by r on the inner side and
        // at the bottom, so its other rounded corners fall outside the tile and the intersection
        // cuts them off. A left tile of 10 x 30 starts as 14 x 34, and only its top left corner
        // survives.
        QRectF big = nEdge < 0 ? all.adjusted(0, 0, r, 0) : all.adjusted(-r, 0, 0, 0);
        QPainterPath rounded;
        rounded.addRoundedRect(big.adjusted(0, 0, 0, r), r, r);
        QPainterPath clip;
        clip.addRect(all);
        path = rounded.intersected(clip);
    }
    p.fillPath(path, kAccent);
    p.setPen(QPen(kAccent.lighter(118), 1));
    // The clip has to be set before the highlight is drawn, or the line would colour the
    // transparent pixels outside a rounded corner. At y 0.5 with width 1 it covers exactly the top
    // pixel row.
    p.setClipPath(path);
    p.drawLine(QPointF(0, 0.5), QPointF(size.width(), 0.5));
    return img;
}

// Antialiasing stays off, so lines at whole coordinates fill single pixel rows and columns. The
// bottom border is drawn on every tile, the side borders only on the end tiles.
QImage ImagePainter::BottomTile(QSize size, int nEdge, bool bDark)
{
    QImage img = Blank(size);
    QPainter p(&img);
    const QColor face = bDark ? QColor(0xe4, 0xe7, 0xeb) : QColor(0xf4, 0xf4, 0xf4);
    p.fillRect(img.rect(), face);
    p.setPen(kLine);
    p.drawLine(0, 0, size.width() - 1, 0);                   // separator towards the content
    p.setPen(QColor(0, 65, 128));
    p.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);
    // Still uses the dark border pen set above, and comes after the separator so that the side
    // border wins at the shared corner pixel.
    if (nEdge < 0)
        p.drawLine(0, 0, 0, size.height() - 1);
    if (nEdge > 0)
        p.drawLine(size.width() - 1, 0, size.width() - 1, size.height() - 1);
    return img;
}

QImage ImagePainter::FlatButton(QSize size, bool bPrimary, State eState)
{
    QImage img = Blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset puts a pen of width 1 on whole pixels. In an 80 x 26 button the left
    // border runs from 0 to 1 and the right one from 79 to 80, so neither blurs nor gets cut off.
    const QRectF r = QRectF(img.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor face, border;
    if (bPrimary) {
        face = eState == Normal ? kAccent : eState == Hover ? kAccent.lighter(115)
             : eState == Pressed ? kAccentDark : QColor(0xcf, 0xd6, 0xdf);
        // Derived from the face, so the border follows each state without a table of its own.
        border = face.darker(112);
    } else {
        // Normal and Hover share the white face; only the border colour tells them apart.
        face = eState == Pressed ? kAccentLight : eState == Disabled ? QColor(0xf6, 0xf6, 0xf6)
             : QColor(Qt::white);
        border = eState == Normal ? QColor(0xb8, 0xb8, 0xb8) : eState == Hover ? kAccent
               : eState == Pressed ? kAccentDark : QColor(0xdd, 0xdd, 0xdd);
    }
    p.setPen(QPen(border, 1));
    p.setBrush(face);
    p.drawRoundedRect(r, 2, 2);
    return img;
}

// Hover and Pressed look the same here: both get the accent border on white. SpinBox uses this
// image as its base.
QImage ImagePainter::InputBox(QSize size, State eState)
{
    QImage img = Blank(size);
    QPainter p(&img);
    const QColor border = eState == Hover || eState == Pressed ? kAccent
                        : eState == Disabled ? QColor(0xdd, 0xdd, 0xdd) : QColor(0xb8, 0xb8, 0xb8);
    p.fillRect(img.rect(), eState == Disabled ? QColor(0xf3, 0xf3, 0xf3) : QColor(Qt::white));
    p.setPen(border);
    // Without antialiasing, drawRect with a pen of width 1 covers one pixel more than the
    // rectangle in each direction. Taking 1 off keeps the right and bottom borders inside the
    // image.
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    return img;
}

QImage ImagePainter::CheckBox(bool bChecked, State eState)
{
    QImage img = Blank(QSize(16, 16));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The half coordinates put the border on whole pixels 1 to 14, leaving one clear pixel all
    // round.
    const QRectF box(1.5, 1.5, 13, 13);
    const bool dis = eState == Disabled;
    QColor border = dis ? kDisabled : eState == Hover ? kAccent : QColor(0x99, 0x99, 0x99);
    if (bChecked) {
        // Pressed has no shade of its own and looks like Normal, both here and in the unchecked
        // branch.
        const QColor fill = dis ? QColor(0xbf, 0xc8, 0xd4) : eState == Hover ? kAccent.lighter(112) : kAccent;
        p.setPen(QPen(fill.darker(110), 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, 2, 2);
        p.setPen(Stroke(Qt::white, 1.8));
        // drawPolyline never fills, so the brush left from the box does not colour the inside of
        // the tick.
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.2), QPointF(7, 10.8), QPointF(11.7, 5.2)}));
    } else {
        p.setPen(QPen(border, 1));
        p.setBrush(dis ? QColor(0xf2, 0xf2, 0xf2) : QColor(Qt::white));
        p.drawRoundedRect(box, 2, 2);
    }
    return img;
}

QImage ImagePainter::RadioBox(bool bChecked, State eState)
{
    QImage img = Blank(QSize(16, 16));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dis = eState == Disabled;
    // A checked button keeps the accent ring at rest too. Disabled is tested first, so it stays
    // grey whether checked or not.
    QColor ring = dis ? kDisabled : (eState == Hover || bChecked) ? kAccent : QColor(0x99, 0x99, 0x99);
    if (bChecked && eState == Hover) ring = kAccent.lighter(112);
    p.setPen(QPen(ring, 1.2));
    p.setBrush(dis ? QColor(0xf2, 0xf2, 0xf2) : QColor(Qt::white));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (bChecked) {
        p.setPen(Qt::NoPen);
        // The dot reuses the ring colour, so a disabled checked button gets a grey dot. Both
        // circles are centred on (8, 8).
        p.setBrush(ring);
        p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    }
    return img;
}

QImage ImagePainter::ScrollBar(bool bVertical, State eState)
{
    const QSize size = bVertical ? QSize(10, 40) : QSize(40, 10);
    QImage img = Blank(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The plain image serves both as the groove and as the handle at rest.
    p.fillRect(img.rect(), QColor(0xf0, 0xf0, 0xf0));
    const QColor handle = eState == Normal ? QColor(0xc4, 0xc4, 0xc4)
                        : eState == Hover ? QColor(0x9d, 0xb9, 0xe0) : kAccent;
    p.setPen(Qt::NoPen);
    p.setBrush(handle);
    // The inset of 2 leaves a handle 6 thick, so the radius of 3 rounds its ends into half
    // circles.
    p.drawRoundedRect(QRectF(img.rect()).adjusted(2, 2, -2, -2), 3, 3);
    return img;
}

QImage ImagePainter::SliderBar(const QColor& color)
{
    QImage img = Blank(QSize(20, 4));
    // fill overwrites the pixels instead of blending, so a translucent colour stays translucent in
    // the image.
    img.fill(color);
    return img;
}

QImage ImagePainter::SliderThumb(State eState)
{
    QImage img = Blank(QSize(9, 14));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = eState == Normal ? QColor(Qt::white) : eState == Hover ? kAccentLight
                      : eState == Pressed ? kAccent : QColor(0xee, 0xee, 0xee);
    // Hover and Pressed share the dark border and differ only in the fill.
    const QColor border = eState == Disabled ? kDisabled : eState == Normal ? QColor(0x88, 0x88, 0x88) : kAccentDark;
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, 8, 13), 2, 2);
    return img;
}

QImage ImagePainter::SpinBox(State eState)
{
    // Starts from the finished input box and paints over its inside. The strip covers columns 28
    // to 38 and rows 1 to 24 of the 40 x 26 image, so the one-pixel border stays intact.
    QImage img = InputBox(QSize(40, 26), eState);
    QPainter p(&img);
    // The strip on the right holds the up and down buttons.
    p.fillRect(QRect(28, 1, 11, 24), eState == Disabled ? QColor(0xee, 0xee, 0xee) : QColor(0xf5, 0xf7, 0xfa));
    p.setPen(eState == Hover || eState == Pressed ? kAccent : QColor(0xdd, 0xdd, 0xdd));
    // Column 27 lies directly left of the button strip, and the line stops one pixel short of the
    // top and bottom borders.
    p.drawLine(27, 1, 27, 24);
    return img;
}

QImage ImagePainter::SpinArrow(bool bUp, State eState)
{
    QImage img = Blank(QSize(12, 12));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (eState == Hover || eState == Pressed)
        p.fillRect(img.rect(), eState == Hover ? kAccentLight : kAccent);
    const QColor ink = eState == Pressed ? QColor(Qt::white) : eState == Disabled ? kDisabled
                     : eState == Hover ? kAccent : kGlyph;
    // Both triangles span x 3 to 9 and y 4 to 8, so switching direction does not shift the arrow
    // in its 12 x 12 cell.
    QPolygonF tri = bUp ? QPolygonF({QPointF(3, 8), QPointF(9, 8), QPointF(6, 4)})
                        : QPolygonF({QPointF(3, 4), QPointF(9, 4), QPointF(6, 8)});
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(tri);
    return img;
}

QImage ImagePainter::NavigationFace(State eState)
{
    QImage img = Blank(QSize(65, 30));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Every state other than Pressed gets the same translucent white, about a fifth opaque, so the
    // background shows through.
    p.setBrush(eState == Pressed ? kAccentDark : QColor(255, 255, 255, 50));
    p.drawRoundedRect(QRectF(img.rect()).adjusted(1, 2, -1, -2), 3, 3);
    if (eState == Pressed) {
        p.setBrush(Qt::white);
        // An underline centred in the width of 65 (10 + 45 + 10), still inside the face, which
        // ends at y 28.
        p.drawRect(QRectF(10, 25, 45, 2));
    }
    return img;
}

QImage ImagePainter::Dot(int nSize, const QColor& color)
{
    QImage img = Blank(QSize(nSize, nSize));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Leaves one clear unit on each side: size 8 gives a circle 6 across. A size of 2 leaves
    // nothing to draw.
    p.drawEllipse(QRectF(1, 1, nSize - 2, nSize - 2));
    return img;
}

// Type 1 is a cross on a red disc, type 2 an exclamation mark on an amber triangle, and any other
// value an "i" on an accent disc.
QImage ImagePainter::HintIcon(int nType)
{
    QImage img = Blank(QSize(32, 32));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = nType == 1 ? kDanger : nType == 2 ? QColor(0xf0, 0xa0, 0x20) : kAccent;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    if (nType == 2)
        p.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(30.5, 28.5), QPointF(1.5, 28.5)}));
    else
        p.drawEllipse(QRectF(2, 2, 28, 28));
    QPen pen = Stroke(Qt::white, 3);
    p.setPen(pen);
    if (nType == 1) {
        p.drawLine(QPointF(11, 11), QPointF(21, 21));
        p.drawLine(QPointF(21, 11), QPointF(11, 21));
    } else if (nType == 2) {
        p.drawLine(QPointF(16, 11), QPointF(16, 19));
        // Shows as a round dot 3 across because of the round cap from Stroke.
        p.drawPoint(QPointF(16, 24));
    } else {
        p.drawLine(QPointF(16, 14), QPointF(16, 23));
        p.drawPoint(QPointF(16, 9));
    }
    return img;
}

// The type codes differ from those of HintIcon: 0 is a green tick, 1 an amber bar, and any other
// value a red cross. Code 1 means amber here but red there, so the two are not interchangeable.
QImage ImagePainter::StatusIcon(int nType)
{
    QImage img = Blank(QSize(16, 16));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = nType == 0 ? QColor(0x3a, 0xb0, 0x5a) : nType == 1 ? QColor(0xf0, 0xa0, 0x20) : kDanger;
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Stroke(Qt::white, 1.8));
    if (nType == 0)
        p.drawPolyline(QPolygonF({QPointF(4.8, 8.2), QPointF(7, 10.5), QPointF(11.2, 5.6)}));
    else if (nType == 1)
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
    else {
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    }
    return img;
}

QImage ImagePainter::AppIcon(int nSize, const QColor& accent, GlyphFn glyph)
{
    QImage img = Blank(QSize(nSize, nSize));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Margin, corner radius and glyph are all fractions of nSize, so the icon keeps its
    // proportions at any size. Size 100 gives a tile of 92, a corner radius of 18 and a glyph box
    // of about 57.
    const QRectF r = QRectF(img.rect()).adjusted(nSize * 0.04, nSize * 0.04, -nSize * 0.04, -nSize * 0.04);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(r, nSize * 0.18, nSize * 0.18);
    glyph(p, GlyphBox(r, 0.62), Qt::white);
    return img;
}

QImage ImagePainter::Background(QSize size)
{
    // An opaque format without Blank works because the fill below covers every pixel before
    // anything else is drawn.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), QColor(0x2b, 0x2e, 0x33));
    // A faint grid and a large camera outline in the centre: the live view
    // waiting for a camera.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    for (int x = 0; x < size.width(); x += 40)
        p.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 40)
        p.drawLine(0, y, size.width(), y);
    // The outline has a fixed size of 180 whatever the image size, which makes its strokes 18
    // wide; a smaller image cuts it off at the edges.
    const QRectF box(size.width() / 2.0 - 90, size.height() / 2.0 - 90, 180, 180);
    Camera(p, box, QColor(255, 255, 255, 60));
    return img;
}

// ---- glyphs ---------------------------------------------------------------

void ImagePainter::Close(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    // The cross shrinks but the pen width still comes from r, so its weight matches the other
    // glyphs. For a box of 20 the pen is 2 and the cross spans 2 to 18.
    const QRectF g = GlyphBox(r, 0.8);
    p.drawLine(g.topLeft(), g.bottomRight());
    p.drawLine(g.topRight(), g.bottomLeft());
}

void ImagePainter::Minimise(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    // The bar sits at 65% of the height. It runs the full width, and its round caps reach half a
    // pen width beyond r, so the caller's margin has to absorb that.
    p.drawLine(QPointF(r.left(), r.center().y() + r.height() * 0.15),
               QPointF(r.right(), r.center().y() + r.height() * 0.15));
}

void ImagePainter::Maximise(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    // Needed because Button and AppIcon leave their face brush set on the painter; without the
    // reset the rectangle would be filled with it. The other outline glyphs clear the brush for
    // the same reason.
    p.setBrush(Qt::NoBrush);
    p.drawRect(GlyphBox(r, 0.9));
}

void ImagePainter::Restore(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    p.setBrush(Qt::NoBrush);
    const qreal s = r.width() * 0.7;
    const QRectF front(r.left(), r.bottom() - s, s, s);
    p.drawRect(front);
    // The rear window is an open path that traces only what the front one leaves visible. In a box
    // of 10 the front covers x 0 to 7 and y 3 to 10; the path runs (3,3), (3,0), (10,0), (10,7)
    // and stops at the front's right edge at (7,7).
    QPainterPath back;
    back.moveTo(r.left() + r.width() * 0.3, r.bottom() - s);
    back.lineTo(r.left() + r.width() * 0.3, r.top());
    back.lineTo(r.right(), r.top());
    back.lineTo(r.right(), r.top() + s);
    back.lineTo(r.left() + s, r.top() + s);
    p.drawPath(back);
}

void ImagePainter::Plug(QPainter& p, const QRectF& r, const QColor& c)
{
    const qreal w = LineWidth(r);
    p.setPen(Stroke(c, w));
    p.setBrush(Qt::NoBrush);
    // Two halves of a connector meeting in the middle.
    const qreal cy = r.center().y();
    // The halves mirror each other: in a box of 100 they cover x 18 to 42 and 58 to 82. The two
    // pins bridge the gap and the leads run out to the edges.
    const QRectF left(r.left() + r.width() * 0.18, cy - r.height() * 0.22, r.width() * 0.24, r.height() * 0.44);
    const QRectF right(r.left() + r.width() * 0.58, cy - r.height() * 0.22, r.width() * 0.24, r.height() * 0.44);
    p.drawRoundedRect(left, w, w);
    p.drawRoundedRect(right, w, w);
    p.drawLine(QPointF(r.left(), cy), QPointF(left.left(), cy));
    p.drawLine(QPointF(right.right(), cy), QPointF(r.right(), cy));
    p.drawLine(QPointF(left.right(), cy - r.height() * 0.1), QPointF(right.left(), cy - r.height() * 0.1));
    p.drawLine(QPointF(left.right(), cy + r.height() * 0.1), QPointF(right.left(), cy + r.height() * 0.1));
}

void ImagePainter::Play(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The left edge is moved in by 20% because a triangle's weight lies near its base. In a box of
    // 10 the centroid lands at 4.7, close to the middle; without the shift it would be at 3.3.
    p.drawPolygon(QPolygonF({QPointF(r.left() + r.width() * 0.2, r.top()),
                             QPointF(r.right(), r.center().y()),
                             QPointF(r.left() + r.width() * 0.2, r.bottom())}));
}

void ImagePainter::Stop(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The corner radius is a fixed 2 and does not scale with the box.
    p.drawRoundedRect(GlyphBox(r, 0.8), 2, 2);
}

void ImagePainter::Camera(QPainter& p, const QRectF& r, const QColor& c)
{
    const qreal w = LineWidth(r);
    p.setPen(Stroke(c, w));
    p.setBrush(Qt::NoBrush);
    const QRectF body(r.left(), r.top() + r.height() * 0.25, r.width(), r.height() * 0.65);
    p.drawRoundedRect(body, w * 1.5, w * 1.5);
    // These three lines form the hump on top and leave its bottom open, since the body's upper
    // edge closes it. In a box of 100 they run (30,25), (38,10), (62,10), (70,25).
    p.drawLine(QPointF(r.left() + r.width() * 0.3, body.top()), QPointF(r.left() + r.width() * 0.38, r.top() + r.height() * 0.1));
    p.drawLine(QPointF(r.left() + r.width() * 0.38, r.top() + r.height() * 0.1), QPointF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.1));
    p.drawLine(QPointF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.1), QPointF(r.left() + r.width() * 0.7, body.top()));
    const qreal lens = r.width() * 0.34;
    p.drawEllipse(QRectF(body.center().x() - lens / 2, body.center().y() - lens / 2, lens, lens));
}

void ImagePainter::Record(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(GlyphBox(r, 0.95));
    // The pen is switched off for the inner disc, which would otherwise grow by half a line width
    // all round.
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(GlyphBox(r, 0.45));
}

// Shared by the three magnifier glyphs: a positive nSign draws a plus in the lens, a negative one
// a minus, and zero leaves it empty.
static void MagnifierWith(QPainter& p, const QRectF& r, const QColor& c, int nSign)
{
    const qreal w = LineWidth(r);
    p.setPen(Stroke(c, w));
    p.setBrush(Qt::NoBrush);
    const QRectF lens(r.left(), r.top(), r.width() * 0.68, r.height() * 0.68);
    p.drawEllipse(lens);
    // Starts close to the lens outline on its lower right diagonal. In a box of 100 the outline
    // passes through 58.0 and the handle starts at 59.8, a gap the stroke width of 10 covers.
    p.drawLine(QPointF(lens.right() - lens.width() * 0.12, lens.bottom() - lens.height() * 0.12), r.bottomRight());
    const QPointF m = lens.center();
    const qreal a = lens.width() * 0.22;
    if (nSign != 0)
        p.drawLine(QPointF(m.x() - a, m.y()), QPointF(m.x() + a, m.y()));
    if (nSign > 0)
        p.drawLine(QPointF(m.x(), m.y() - a), QPointF(m.x(), m.y() + a));
}

// These wrappers fix the sign so that each variant has the same signature as the other glyphs.
void ImagePainter::ZoomIn(QPainter& p, const QRectF& r, const QColor& c) { MagnifierWith(p, r, c, 1); }
void ImagePainter::ZoomOut(QPainter& p, const QRectF& r, const QColor& c) { MagnifierWith(p, r, c, -1); }
void ImagePainter::Magnifier(QPainter& p, const QRectF& r, const QColor& c) { MagnifierWith(p, r, c, 0); }

void ImagePainter::Fit(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    // Each arm takes 30% of the side, leaving a gap of 40% between neighbouring brackets.
    const qreal k = r.width() * 0.3;
    // Four corner brackets.
    p.drawPolyline(QPolygonF({QPointF(r.left(), r.top() + k), r.topLeft(), QPointF(r.left() + k, r.top())}));
    p.drawPolyline(QPolygonF({QPointF(r.right() - k, r.top()), r.topRight(), QPointF(r.right(), r.top() + k)}));
    p.drawPolyline(QPolygonF({QPointF(r.right(), r.bottom() - k), r.bottomRight(), QPointF(r.right() - k, r.bottom())}));
    p.drawPolyline(QPolygonF({QPointF(r.left() + k, r.bottom()), r.bottomLeft(), QPointF(r.left(), r.bottom() - k)}));
}

void ImagePainter::OneToOne(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    const qreal t = r.top() + r.height() * 0.1, b = r.bottom() - r.height() * 0.1;
    // The stems stand at 18% and 82%; each flag reaches 12% further left, so the first one still
    // begins inside the box, at 6%.
    const qreal x1 = r.left() + r.width() * 0.18, x2 = r.right() - r.width() * 0.18;
    p.drawLine(QPointF(x1, t), QPointF(x1, b));
    p.drawLine(QPointF(x1, t), QPointF(x1 - r.width() * 0.12, t + r.height() * 0.14));
    p.drawLine(QPointF(x2, t), QPointF(x2, b));
    p.drawLine(QPointF(x2, t), QPointF(x2 - r.width() * 0.12, t + r.height() * 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const qreal d = LineWidth(r) * 1.2;
    // This drawEllipse overload takes radii, hence d / 2. The two dots form the colon between the
    // ones.
    p.drawEllipse(QPointF(r.center().x(), r.center().y() - r.height() * 0.15), d / 2, d / 2);
    p.drawEllipse(QPointF(r.center().x(), r.center().y() + r.height() * 0.15), d / 2, d / 2);
}

void ImagePainter::Refresh(QPainter& p, const QRectF& r, const QColor& c)
{
    const qreal w = LineWidth(r);
    p.setPen(Stroke(c, w));
    p.setBrush(Qt::NoBrush);
    const QRectF g = GlyphBox(r, 0.82);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 60 degrees and ends at 350, leaving a gap of 70.
    p.drawArc(g, 60 * 16, 290 * 16);
    // Arrow head at the open end of the arc.
    const qreal a = qDegreesToRadians(60.0);
    // The sine is subtracted because y grows downwards. This angle must match the start angle of
    // the arc, or the arrow head comes loose from it.
    const QPointF end(g.center().x() + g.width() / 2 * qCos(a), g.center().y() - g.height() / 2 * qSin(a));
    const qreal h = r.width() * 0.28;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({end + QPointF(h * 0.2, -h * 0.6), end + QPointF(h * 0.55, h * 0.45), end + QPointF(-h * 0.6, h * 0.2)}));
}

void ImagePainter::Copy(QPainter& p, const QRectF& r, const QColor& c)
{
    const qreal w = LineWidth(r);
    p.setPen(Stroke(c, w));
    p.setBrush(Qt::NoBrush);
    const qreal s = r.width() * 0.68;
    p.drawRoundedRect(QRectF(r.right() - s, r.bottom() - s, s, s), w, w);
    // Only the left and top edges of the rear sheet are drawn, as the front sheet hides the rest.
    // In a box of 100 the front begins at 32 and these edges stop at 68.
    p.drawPolyline(QPolygonF({QPointF(r.left(), r.top() + s), r.topLeft(), QPointF(r.left() + s, r.top())}));
}

void ImagePainter::Trash(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    p.setBrush(Qt::NoBrush);
    const qreal top = r.top() + r.height() * 0.2;
    p.drawLine(QPointF(r.left(), top), QPointF(r.right(), top));
    p.drawLine(QPointF(r.center().x() - r.width() * 0.15, r.top()), QPointF(r.center().x() + r.width() * 0.15, r.top()));
    // Left open at the top, where the lid line closes it. The sides taper from an inset of 15% at
    // the lid to 22% at the bottom.
    p.drawPolyline(QPolygonF({QPointF(r.left() + r.width() * 0.15, top), QPointF(r.left() + r.width() * 0.22, r.bottom()),
                              QPointF(r.right() - r.width() * 0.22, r.bottom()), QPointF(r.right() - r.width() * 0.15, top)}));
}

void ImagePainter::Plus(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

void ImagePainter::Folder(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r) * 0.9));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(r.left(), r.bottom() - r.height() * 0.1);
    path.lineTo(r.left(), r.top() + r.height() * 0.15);
    path.lineTo(r.left() + r.width() * 0.38, r.top() + r.height() * 0.15);
    path.lineTo(r.left() + r.width() * 0.48, r.top() + r.height() * 0.3);
    path.lineTo(r.right(), r.top() + r.height() * 0.3);
    path.lineTo(r.right(), r.bottom() - r.height() * 0.1);
    // Closing the path draws the bottom edge and gives the last corner a proper join instead of
    // two overlapping caps.
    path.closeSubpath();
    p.drawPath(path);
}

void ImagePainter::ArrowDown(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    // The arms start at 30% and the tip lies at 75%, so the arrow sits roughly in the middle.
    // ArrowRight uses the same proportions turned sideways.
    p.drawPolyline(QPolygonF({QPointF(r.left(), r.top() + r.height() * 0.3), QPointF(r.center().x(), r.bottom() - r.height() * 0.25),
                              QPointF(r.right(), r.top() + r.height() * 0.3)}));
}

void ImagePainter::ArrowRight(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    p.drawPolyline(QPolygonF({QPointF(r.left() + r.width() * 0.3, r.top()), QPointF(r.right() - r.width() * 0.25, r.center().y()),
                              QPointF(r.left() + r.width() * 0.3, r.bottom())}));
}

void ImagePainter::Chevrons(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    // The second chevron is the first moved down by 40% of the height. In a box of 100 they span
    // 15 to 45 and 55 to 85, centred as a pair.
    for (qreal dy : {0.0, r.height() * 0.4})
        p.drawPolyline(QPolygonF({QPointF(r.left(), r.top() + r.height() * 0.15 + dy), QPointF(r.center().x(), r.top() + r.height() * 0.45 + dy),
                                  QPointF(r.right(), r.top() + r.height() * 0.15 + dy)}));
}

void ImagePainter::Network(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    p.setBrush(Qt::NoBrush);
    const qreal s = r.width() * 0.3;
    const QRectF top(r.center().x() - s / 2, r.top(), s, s);
    p.drawRect(top);
    p.drawRect(QRectF(r.left(), r.bottom() - s, s, s));
    p.drawRect(QRectF(r.right() - s, r.bottom() - s, s, s));
    // Height of the horizontal link between the boxes. In a box of 100 the boxes are 30 high and
    // the link lies at 56, between the upper box ending at 30 and the lower ones starting at 70.
    const qreal mid = r.center().y() + s * 0.2;
    p.drawLine(QPointF(r.center().x(), top.bottom()), QPointF(r.center().x(), mid));
    p.drawLine(QPointF(r.left() + s / 2, mid), QPointF(r.right() - s / 2, mid));
    p.drawLine(QPointF(r.left() + s / 2, mid), QPointF(r.left() + s / 2, r.bottom() - s));
    p.drawLine(QPointF(r.right() - s / 2, mid), QPointF(r.right() - s / 2, r.bottom() - s));
}

void ImagePainter::Chip(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    p.setBrush(Qt::NoBrush);
    const QRectF body = GlyphBox(r, 0.62);
    p.drawRect(body);
    for (int i = 0; i < 3; ++i) {
        // Places three pins per side at 20%, 50% and 80% of the body. In a box of 100 the body
        // spans 19 to 81 and the pins sit at 31.4, 50 and 68.6.
        const qreal t = body.left() + body.width() * (0.2 + 0.3 * i);
        p.drawLine(QPointF(t, r.top()), QPointF(t, body.top()));
        p.drawLine(QPointF(t, body.bottom()), QPointF(t, r.bottom()));
        const qreal u = body.top() + body.height() * (0.2 + 0.3 * i);
        p.drawLine(QPointF(r.left(), u), QPointF(body.left(), u));
        p.drawLine(QPointF(body.right(), u), QPointF(r.right(), u));
    }
}

void ImagePainter::Aperture(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Stroke(c, LineWidth(r)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r);
    const QPointF m = r.center();
    const qreal rad = r.width() / 2;
    for (int i = 0; i < 6; ++i) {
        const qreal a = qDegreesToRadians(60.0 * i);
        // Each blade runs from the rim to a point at 45% of the radius, 100 degrees further round.
        // Keeping that offset the same for all six makes the pattern repeat every 60 degrees.
        const qreal b = qDegreesToRadians(60.0 * i + 100);
        p.drawLine(QPointF(m.x() + rad * qCos(a), m.y() + rad * qSin(a)),
                   QPointF(m.x() + rad * 0.45 * qCos(b), m.y() + rad * 0.45 * qSin(b)));
    }
}
