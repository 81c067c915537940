#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

// Draws the images of the programs' resource trees in one flat style:
// white and grey faces, one blue accent, thin lines, no gradients.
// The four states of a button differ in face and glyph colour:
//   normal   glyph in the base colour on a transparent face
//   _hov     accent glyph on a light accent face
//   _sel     white glyph on the dark accent face
//   _dis     light grey glyph on a transparent face
class ImagePainter
{
public:
    enum State { Normal, Hover, Pressed, Disabled };
    // Where a button stands decides its colours: on white panels, on the
    // blue title bar, or on the dark grey tool bar.
    enum Surface { OnLight, OnTitle, OnToolbar };

    using GlyphFn = void (*)(QPainter&, const QRectF&, const QColor&);

    static QString Suffix(State eState);

    static QImage Button(QSize size, Surface eSurface, State eState, GlyphFn glyph,
                         bool bDanger = false);
    static QImage Glyph(QSize size, const QColor& color, GlyphFn glyph);

    static QImage TitleTile(QSize size, int nEdge);          // nEdge -1 left, 0 middle, 1 right
    static QImage BottomTile(QSize size, int nEdge, bool bDark);
    static QImage FlatButton(QSize size, bool bPrimary, State eState);
    static QImage InputBox(QSize size, State eState);
    static QImage CheckBox(bool bChecked, State eState);
    static QImage RadioBox(bool bChecked, State eState);
    static QImage ScrollBar(bool bVertical, State eState);
    static QImage SliderBar(const QColor& color);
    static QImage SliderThumb(State eState);
    static QImage SpinBox(State eState);
    static QImage SpinArrow(bool bUp, State eState);
    static QImage NavigationFace(State eState);
    static QImage Dot(int nSize, const QColor& color);
    static QImage HintIcon(int nType);                       // 0 information, 1 error, 2 warning
    static QImage StatusIcon(int nType);                     // 0 free, 1 in use, 2 unreachable
    static QImage AppIcon(int nSize, const QColor& accent, GlyphFn glyph);
    static QImage Background(QSize size);

    static QColor Accent();
    static QColor AccentDark();

    // Glyphs, drawn into the given square with the given pen colour.
    static void Close(QPainter& p, const QRectF& r, const QColor& c);
    static void Minimise(QPainter& p, const QRectF& r, const QColor& c);
    static void Maximise(QPainter& p, const QRectF& r, const QColor& c);
    static void Restore(QPainter& p, const QRectF& r, const QColor& c);
    static void Plug(QPainter& p, const QRectF& r, const QColor& c);
    static void Play(QPainter& p, const QRectF& r, const QColor& c);
    static void Stop(QPainter& p, const QRectF& r, const QColor& c);
    static void Camera(QPainter& p, const QRectF& r, const QColor& c);
    static void Record(QPainter& p, const QRectF& r, const QColor& c);
    static void ZoomIn(QPainter& p, const QRectF& r, const QColor& c);
    static void ZoomOut(QPainter& p, const QRectF& r, const QColor& c);
    static void Fit(QPainter& p, const QRectF& r, const QColor& c);
    static void OneToOne(QPainter& p, const QRectF& r, const QColor& c);
    static void Refresh(QPainter& p, const QRectF& r, const QColor& c);
    static void Copy(QPainter& p, const QRectF& r, const QColor& c);
    static void Trash(QPainter& p, const QRectF& r, const QColor& c);
    static void Plus(QPainter& p, const QRectF& r, const QColor& c);
    static void Magnifier(QPainter& p, const QRectF& r, const QColor& c);
    static void Folder(QPainter& p, const QRectF& r, const QColor& c);
    static void ArrowDown(QPainter& p, const QRectF& r, const QColor& c);
    static void ArrowRight(QPainter& p, const QRectF& r, const QColor& c);
    static void Chevrons(QPainter& p, const QRectF& r, const QColor& c);
    static void Network(QPainter& p, const QRectF& r, const QColor& c);
    static void Chip(QPainter& p, const QRectF& r, const QColor& c);
    static void Aperture(QPainter& p, const QRectF& r, const QColor& c);
};
