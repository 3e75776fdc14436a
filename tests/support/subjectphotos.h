/*
 * Draws ten synthetic photos with QPainter, each paired with the rectangle its subject occupies. A
 * scene function makes a Sketch from the full photo size, a ground colour and a seed, paints from
 * back to front in shares of the picture, and ends with finish(), which adds noise and returns the
 * SubjectPhoto. Pixels exist only at preview size while the subject is given at full size, so code
 * that uses both has to convert. Scenery and noise draw on one generator per Sketch, so an extra
 * random() call changes what is drawn after it.
 */
#pragma once

// Ten photos drawn at the size of their preview, each with its subject
// marked: the table the subject finder is judged on, and timed on. Some
// have their subject off-centre where a centred card misses or halves it
// (a ladybird near the edge, a hut at the end of a panorama, a band low in
// a screenshot's white, a face to one side, a bird, a boat); the others were
// framed by their author with the subject in the middle, and must stay so.
// Drawn with a fixed seed, so every run sees the same pixels.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRectF>
#include <QSize>
#include <QString>

#include <algorithm>
#include <random>

namespace subjectphotos {

// The preview and the subject are in different scales. For a 4000 x 3000 photo the preview is 1024
// x 768, so a subject that starts at x = 1400 starts at column 358.4 of the preview.
struct SubjectPhoto {
    QString name;
    QSize photoSize; // the photo at full resolution
    QImage preview;  // as the photo reader makes it: at most 1024 a side
    QRectF subject;  // in photo pixels
    bool centred = false;
};

inline QSize previewSizeOf(QSize photo)
{
    // The longer side becomes 1024 and the other follows in proportion, rounded down: 8000 x 2000
    // gives 1024 x 256, and 6000 x 4000 gives 1024 x 682. A photo already within 1024 keeps its
    // size and is not enlarged.
    const int longer = std::max(photo.width(), photo.height());
    if (longer <= 1024)
        return photo;
    // Multiplying before dividing keeps the integer division from dropping the ratio. The floor of
    // 1 is for very thin photos: 8000 x 5 would otherwise come to 5 * 1024 / 8000 = 0 rows, and so
    // to a null image.
    return QSize(std::max(1, photo.width() * 1024 / longer), std::max(1, photo.height() * 1024 / longer));
}

// Draws in fractions of the picture's width and height.
class Sketch {
public:
    Sketch(QSize photo, QColor ground, quint32 seed)
        : m_photo(photo)
        , m_image(previewSizeOf(photo), QImage::Format_RGB32)
        , m_random(seed)
    {
        // The painter stays open on m_image from here until finish(). Shapes are filled without an
        // outline, so a scene that sets a pen for its lines has to put Qt::NoPen back before it
        // draws ellipses.
        m_image.fill(ground);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setPen(Qt::NoPen);
    }

    QPointF at(double x, double y) const { return {x * m_image.width(), y * m_image.height()}; }
    // The same share across and down is the same length only in a square picture. On a 1024 x 768
    // preview 0.1 is 102.4 pixels across but 76.8 down, so a round shape takes both its radii from
    // down(), or scales the width by 0.75.
    double across(double share) const { return share * m_image.width(); }
    double down(double share) const { return share * m_image.height(); }
    QRectF box(double x, double y, double w, double h) const { return {at(x, y), QSizeF(across(w), down(h))}; }
    // 0 <= result < 1
    double random() { return double(m_random() % 10000) / 10000; }
    QPainter &painter() { return m_painter; }

    void ellipse(QRectF r, QColor colour)
    {
        m_painter.setBrush(colour);
        m_painter.drawEllipse(r);
    }
    void rect(QRectF r, QColor colour) { m_painter.fillRect(r, colour); }
    // A patch that fades into what lies under it, as out-of-focus light does.
    void softPatch(QPointF centre, double radius, QColor colour)
    {
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0, colour);
        // The rim keeps the colour and drops only its alpha to 0, so the patch thins out without
        // an edge. A colour that is already translucent fades from its own alpha.
        QColor clear = colour;
        clear.setAlpha(0);
        gradient.setColorAt(1, clear);
        m_painter.setBrush(gradient);
        m_painter.drawEllipse(centre, radius, radius);
    }
    void verticalGradient(QRectF r, QColor top, QColor bottom)
    {
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        m_painter.fillRect(r, gradient);
    }

    // Sensor noise of `amplitude` levels, the same on the three channels.
    SubjectPhoto finish(const QString &name, QRectF subjectShare, bool centred, int amplitude)
    {
        // The painter has to let go of the image before the pixels are changed through scanLine().
        // Nothing can be drawn afterwards, so finish() is the last call on a Sketch.
        m_painter.end();
        for (int y = 0; y < m_image.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(m_image.scanLine(y));
            for (int x = 0; x < m_image.width(); ++x) {
                // The remainder runs from 0 to 2 * amplitude, so an amplitude of 6 gives -6 to 6.
                // With amplitude 0 the remainder by 1 is 0 and the drawn colours stay exact.
                const int d = int(m_random() % unsigned(2 * amplitude + 1)) - amplitude;
                // Without the clamp a white channel raised to 256 would be masked to 0 by qRgb,
                // and white areas would be speckled with black.
                const auto add = [d](int c) { return std::clamp(c + d, 0, 255); };
                row[x] = qRgb(add(qRed(row[x])), add(qGreen(row[x])), add(qBlue(row[x])));
            }
        }
        // The shares are multiplied by the full photo's size, not the preview's: 0.35 of a 4000
        // pixel width is 1400.
        const QRectF subject(subjectShare.x() * m_photo.width(), subjectShare.y() * m_photo.height(),
                             subjectShare.width() * m_photo.width(), subjectShare.height() * m_photo.height());
        return {name, m_photo, m_image, subject, centred};
    }

private:
    QSize m_photo;
    QImage m_image;
    // Declared after m_image and so destroyed before it, because a painter must not outlive the
    // image it is open on.
    QPainter m_painter;
    // The standard fixes this generator's sequence for a given seed. It makes no such promise for
    // the library's distributions, whereas random() takes a plain remainder.
    std::mt19937 m_random;
};

// A head and shoulders, the face an ellipse centred at (x, y) of `w` x `h`
// (shares of the picture); returns the face's box in shares.
inline QRectF drawPerson(Sketch &s, double x, double y, double w, double h, QColor skin, QColor hair, QColor clothes)
{
    // Shoulders, neck and hair go first so that the face covers their inner parts. The hair rises
    // 0.62 h above the centre and the face 0.5 h, which leaves 0.12 h of hair showing on top.
    s.ellipse(s.box(x - w * 1.6, y + h * 0.55, w * 3.2, h * 2), clothes);
    s.rect(s.box(x - w * 0.18, y + h * 0.3, w * 0.36, h * 0.4), skin.darker(115));
    s.ellipse(s.box(x - w * 0.58, y - h * 0.62, w * 1.16, h * 0.75), hair);
    s.ellipse(s.box(x - w / 2, y - h / 2, w, h), skin);
    for (const double side : {-0.2, 0.2}) {
        s.ellipse(s.box(x + side * w - w * 0.08, y - h * 0.1, w * 0.16, h * 0.07), QColor(250, 250, 250));
        s.ellipse(s.box(x + side * w - w * 0.04, y - h * 0.095, w * 0.08, h * 0.06), QColor(50, 35, 30));
    }
    s.ellipse(s.box(x - w * 0.05, y, w * 0.1, h * 0.15), skin.darker(110));
    s.ellipse(s.box(x - w * 0.18, y + h * 0.22, w * 0.36, h * 0.08), QColor(170, 70, 70));
    // Only the face is the subject; the hair above it and the shoulders lie outside the box.
    return QRectF(x - w / 2, y - h / 2, w, h);
}

inline SubjectPhoto ladybirdNearTheEdge()
{
    Sketch s(QSize(4000, 3000), QColor(70, 130, 50), 11);
    for (int i = 0; i < 40; ++i) {
        s.softPatch(s.at(s.random(), s.random()), s.down(0.05 + 0.1 * s.random()),
                    QColor(50 + int(50 * s.random()), 110 + int(50 * s.random()), 30 + int(30 * s.random())));
    }
    s.painter().setPen(QPen(QColor(55, 100, 40), 3));
    for (int i = 0; i < 12; ++i)
        s.painter().drawLine(s.at(s.random(), s.random()), s.at(s.random(), s.random()));
    s.painter().setPen(Qt::NoPen);
    const double x = 0.24;
    const double y = 0.55;
    const double r = 0.11; // of the height
    // On the 1024 x 768 preview 0.11 of the height and 0.0825 of the width are both 84.48 pixels,
    // so the body is a circle.
    const double rx = r * 0.75; // the same length across a 4:3 picture
    // The head ends at y - 0.55 r and the body starts at y - r, so the body, drawn second, covers
    // the head's lower part.
    s.ellipse(s.box(x - rx * 0.45, y - r * 1.35, rx * 0.9, r * 0.8), QColor(20, 20, 20));
    s.ellipse(s.box(x - rx, y - r, rx * 2, r * 2), QColor(205, 30, 25));
    s.painter().setPen(QPen(QColor(20, 20, 20), s.down(r * 0.06)));
    s.painter().drawLine(s.at(x, y - r), s.at(x, y + r));
    s.painter().setPen(Qt::NoPen);
    const double spots[][2] = {{-0.5, -0.4}, {0.5, -0.4}, {-0.6, 0.2}, {0.6, 0.2}, {-0.3, 0.65}, {0.3, 0.65}, {0, 0.1}};
    for (const auto &spot : spots)
        s.ellipse(s.box(x + spot[0] * rx - rx * 0.15, y + spot[1] * r - r * 0.15, rx * 0.3, r * 0.3), Qt::black);
    s.ellipse(s.box(x - rx * 0.6, y - r * 0.8, rx * 0.3, r * 0.2), QColor(240, 170, 160));
    // The box takes in the head as well as the body: from 1.35 r above the centre to r below it,
    // 2.35 r in all.
    return s.finish(QStringLiteral("ladybird near the edge"), QRectF(x - rx, y - r * 1.35, rx * 2, r * 2.35), false,
                    6);
}

inline SubjectPhoto panoramaHutLowInTheSky()
{
    Sketch s(QSize(8000, 2000), QColor(40, 90, 170), 12);
    s.verticalGradient(s.box(0, 0, 1, 0.72), QColor(40, 90, 170), QColor(190, 210, 232));
    s.rect(s.box(0, 0.72, 1, 0.28), QColor(70, 80, 50));
    const double x = 0.8;
    s.rect(s.box(x, 0.6, 0.05, 0.16), QColor(232, 226, 210));
    s.rect(s.box(x + 0.018, 0.67, 0.014, 0.09), QColor(90, 60, 40));
    QPainterPath roof;
    roof.moveTo(s.at(x - 0.008, 0.6));
    roof.lineTo(s.at(x + 0.025, 0.48));
    roof.lineTo(s.at(x + 0.058, 0.6));
    roof.closeSubpath();
    s.painter().fillPath(roof, QColor(190, 40, 30));
    // The roof overhangs the wall by 0.008 on each side, so it sets the width: 0.05 + 2 * 0.008 =
    // 0.066. The height runs from the ridge at 0.48 to the foot of the wall at 0.76.
    return s.finish(QStringLiteral("panorama, a hut low in the sky"), QRectF(x - 0.008, 0.48, 0.066, 0.28), false, 4);
}

inline SubjectPhoto screenshotBandInWhite()
{
    Sketch s(QSize(1080, 2340), Qt::white, 13);
    // The status bar's clock and icons, then the app's solid bar.
    s.rect(s.box(0.06, 0.008, 0.1, 0.008), QColor(40, 40, 40));
    for (int i = 0; i < 3; ++i)
        s.rect(s.box(0.78 + 0.05 * i, 0.008, 0.03, 0.008), QColor(40, 40, 40));
    s.rect(s.box(0, 0.025, 1, 0.055), QColor(30, 100, 200));
    // The subject: a row of pictures across the page.
    const QColor tiles[] = {QColor(220, 120, 40), QColor(60, 160, 90), QColor(200, 50, 90), QColor(240, 200, 60)};
    // Tiles 0.215 wide at steps of 0.235 leave gaps of 0.02. The last one ends at 0.04 + 3 * 0.235
    // + 0.215 = 0.96, which gives the subject its width of 0.92.
    for (int i = 0; i < 4; ++i) {
        const QRectF tile = s.box(0.04 + i * 0.235, 0.87, 0.215, 0.07);
        s.rect(tile, tiles[i]);
        s.ellipse(tile.adjusted(tile.width() * 0.3, tile.height() * 0.2, -tile.width() * 0.3, -tile.height() * 0.2),
                  tiles[(i + 2) % 4].darker(130));
    }
    return s.finish(QStringLiteral("screenshot, a band low in white"), QRectF(0.04, 0.87, 0.92, 0.07), false, 1);
}

inline SubjectPhoto faceToOneSide()
{
    Sketch s(QSize(4000, 3000), QColor(120, 130, 150), 14);
    s.verticalGradient(s.box(0, 0, 1, 1), QColor(130, 140, 160), QColor(100, 110, 130));
    const QRectF face = drawPerson(s, 0.7, 0.42, 0.15, 0.27, QColor(225, 175, 145), QColor(60, 40, 30),
                                   QColor(40, 45, 70));
    return s.finish(QStringLiteral("face to one side"), face, false, 5);
}

inline SubjectPhoto centredFlower()
{
    Sketch s(QSize(4000, 3000), QColor(60, 110, 60), 15);
    for (int i = 0; i < 25; ++i) {
        s.softPatch(s.at(s.random(), s.random()), s.down(0.1 + 0.2 * s.random()),
                    QColor(40 + int(60 * s.random()), 90 + int(60 * s.random()), 40 + int(40 * s.random())));
    }
    const double x = 0.5;
    const double y = 0.5;
    for (int i = 0; i < 8; ++i) {
        // Each petal starts from an untouched coordinate system. Without save and restore the
        // shifts and turns would add up, and the second petal would already leave the centre.
        s.painter().save();
        s.painter().translate(s.at(x, y));
        s.painter().rotate(45.0 * i);
        // Both lengths come from down(), because a petal measured partly across the width would
        // change its shape as it turns.
        s.ellipse(QRectF(0, -s.down(0.05), s.down(0.2), s.down(0.1)), QColor(240, 200, 40));
        s.painter().restore();
    }
    s.ellipse(QRectF(s.at(x, y) - QPointF(s.down(0.07), s.down(0.07)), QSizeF(s.down(0.14), s.down(0.14))),
              QColor(190, 100, 20));
    // The petals reach 0.2 of the height from the centre, which is 0.15 of the width in a 4:3
    // picture.
    const double rx = 0.2 * 0.75;
    return s.finish(QStringLiteral("centred flower"), QRectF(x - rx, y - 0.2, rx * 2, 0.4), true, 5);
}

inline SubjectPhoto centredPortraitOnBeige()
{
    Sketch s(QSize(3000, 4000), QColor(205, 185, 155), 16);
    const QRectF face = drawPerson(s, 0.5, 0.4, 0.32, 0.3, QColor(190, 135, 100), QColor(30, 25, 25),
                                   QColor(120, 30, 40));
    return s.finish(QStringLiteral("centred portrait on a beige wall"), face, true, 4);
}

// The editor tests' photo: four coloured quarters and a white square in
// the middle.
inline SubjectPhoto centredQuartersAndSquare()
{
    // The ground colour is itself the top left quarter; the three rectangles below cover the rest.
    Sketch s(QSize(640, 400), QColor(220, 30, 30), 17);
    s.rect(s.box(0.5, 0, 0.5, 0.5), QColor(30, 30, 220));
    s.rect(s.box(0, 0.5, 0.5, 0.5), QColor(30, 180, 30));
    s.rect(s.box(0.5, 0.5, 0.5, 0.5), QColor(230, 210, 20));
    // Plain pixels work here because a 640 x 400 photo is its own preview. The square's corner at
    // (280, 160) is the share (0.4375, 0.4) given to finish().
    s.rect(QRectF(320 - 40, 200 - 40, 80, 80), Qt::white);
    return s.finish(QStringLiteral("centred quarters and square"), QRectF(0.4375, 0.4, 0.125, 0.2), true, 0);
}

inline SubjectPhoto birdInAGreySky()
{
    Sketch s(QSize(4000, 3000), QColor(150, 165, 185), 18);
    s.verticalGradient(s.box(0, 0, 1, 1), QColor(150, 165, 185), QColor(200, 205, 215));
    for (int i = 0; i < 8; ++i)
        s.softPatch(s.at(s.random(), s.random()), s.down(0.15 + 0.15 * s.random()), QColor(215, 218, 225, 120));
    const double x = 0.85;
    const double y = 0.3;
    QPainterPath bird;
    // The path follows the upper edge of both wings from left to right, then returns along the
    // lower edge, which sags to y + 0.012. The height is therefore 0.03 + 0.012 = 0.042.
    bird.moveTo(s.at(x - 0.04, y - 0.03));
    bird.quadTo(s.at(x - 0.015, y - 0.02), s.at(x, y));
    bird.quadTo(s.at(x + 0.015, y - 0.02), s.at(x + 0.04, y - 0.03));
    bird.quadTo(s.at(x + 0.015, y), s.at(x, y + 0.012));
    bird.quadTo(s.at(x - 0.015, y), s.at(x - 0.04, y - 0.03));
    s.painter().fillPath(bird, QColor(30, 30, 35));
    return s.finish(QStringLiteral("bird in a grey sky"), QRectF(x - 0.04, y - 0.03, 0.08, 0.042), false, 4);
}

inline SubjectPhoto boatOnTheLeftOfTheSea()
{
    Sketch s(QSize(6000, 4000), QColor(30, 80, 140), 19);
    s.verticalGradient(s.box(0, 0, 1, 0.3), QColor(120, 170, 220), QColor(200, 220, 235));
    for (int i = 0; i < 900; ++i) {
        const QColor wave = s.random() < 0.5 ? QColor(20, 60, 115) : QColor(70, 125, 180);
        // Waves start at the horizon, 0.3 down, and are about 4 pixels high. Those that run past
        // the right edge are cut off by the image.
        s.rect(s.box(s.random(), 0.3 + 0.7 * s.random(), 0.02 + 0.03 * s.random(), 0.006), wave);
    }
    const double x = 0.1;
    QPainterPath hull;
    hull.moveTo(s.at(x, 0.52));
    hull.lineTo(s.at(x + 0.11, 0.52));
    hull.lineTo(s.at(x + 0.095, 0.57));
    hull.lineTo(s.at(x + 0.015, 0.57));
    hull.closeSubpath();
    s.painter().fillPath(hull, QColor(240, 240, 235));
    s.rect(s.box(x + 0.01, 0.54, 0.09, 0.01), QColor(200, 30, 30));
    s.rect(s.box(x + 0.052, 0.3, 0.005, 0.22), QColor(90, 70, 50));
    QPainterPath sail;
    sail.moveTo(s.at(x + 0.05, 0.32));
    sail.lineTo(s.at(x + 0.05, 0.5));
    sail.lineTo(s.at(x + 0.005, 0.5));
    sail.closeSubpath();
    s.painter().fillPath(sail, QColor(245, 240, 225));
    // The hull gives the box its width and its lower edge at 0.57, the mast its top at 0.3.
    return s.finish(QStringLiteral("boat on the left of the sea"), QRectF(x, 0.3, 0.11, 0.27), false, 5);
}

inline SubjectPhoto centredDogOnGrass()
{
    Sketch s(QSize(4000, 3000), QColor(80, 140, 60), 20);
    s.painter().setPen(QPen(QColor(55, 110, 40), 2));
    for (int i = 0; i < 1500; ++i) {
        // The foot is kept in a variable because both ends of the blade need the same random
        // point; the tip leans at most 0.005 of the width either way.
        const QPointF foot = s.at(s.random(), s.random());
        s.painter().drawLine(foot, foot + QPointF(s.across(0.01 * (s.random() - 0.5)), -s.down(0.03)));
    }
    s.painter().setPen(Qt::NoPen);
    const QColor coat(150, 100, 60);
    s.ellipse(s.box(0.355, 0.45, 0.24, 0.2), coat);
    for (const double leg : {0.375, 0.425, 0.505, 0.555})
        s.rect(s.box(leg, 0.6, 0.03, 0.12), coat.darker(115));
    s.ellipse(s.box(0.525, 0.33, 0.12, 0.17), coat);
    s.ellipse(s.box(0.535, 0.3, 0.04, 0.1), coat.darker(150));
    s.ellipse(s.box(0.605, 0.3, 0.04, 0.1), coat.darker(150));
    s.ellipse(s.box(0.56, 0.38, 0.02, 0.025), Qt::black);
    s.ellipse(s.box(0.60, 0.38, 0.02, 0.025), Qt::black);
    s.ellipse(s.box(0.575, 0.44, 0.03, 0.025), QColor(30, 20, 20));
    // The box runs from the tail end of the body at 0.355 to the right ear at 0.645, and from the
    // ears at 0.3 to the feet at 0.72, so its middle is (0.5, 0.51).
    return s.finish(QStringLiteral("centred dog on grass"), QRectF(0.355, 0.3, 0.29, 0.42), true, 6);
}

inline QList<SubjectPhoto> table()
{
    // Each call draws all ten photos again, so a caller that measures time should fetch the list
    // beforehand. A new scene is seen only once it is added here.
    return {ladybirdNearTheEdge(),    panoramaHutLowInTheSky(),  screenshotBandInWhite(),
            faceToOneSide(),          centredFlower(),           centredPortraitOnBeige(),
            centredQuartersAndSquare(), birdInAGreySky(),        boatOnTheLeftOfTheSea(),
            centredDogOnGrass()};
}

} // namespace subjectphotos
