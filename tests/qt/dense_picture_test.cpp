// SPDX-License-Identifier: GPL-3.0-or-later
// The picture on screens denser than one device pixel per logical pixel: the panel paints the rendering made for
// that density (or the nearest one that needs no enlarging) one device pixel to one, and the JPEG at a ratio of 1;
// whatever is painted covers the picture's logical size, so the controls stay on their printed areas.
#include <QFile>

#include "tests/qt/panel_fixture.h"

namespace pad {
namespace {

// Each rendering is one flat colour with a one-device-pixel checkerboard in the picture's white strip, so that a
// copy that is not one to one (scaled, smoothed) shows as grey there.
constexpr QRect Checkerboard(480, 40, 40, 20);  // logical pixels, clear of every control

QRect devicePixels(const QRect& logical, qreal ratio)
{
    return QRectF(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio).toRect();
}

QImage rendering(qreal ratio, QColor fill, QSize size = {})
{
    if (size.isEmpty())
        size = (QSizeF(1000, 800) * ratio).toSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    const QRect board = devicePixels(Checkerboard, ratio);
    for (int y = board.top(); y <= board.bottom(); ++y)
        for (int x = board.left(); x <= board.right(); ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? Qt::black : Qt::white);
    return image;
}

// The stored back colour of the window, &H00FF8080&.
const QColor BackColour(0x80, 0x80, 0xFF);

struct DensePictureFixture : PanelFixture {
    void write(const QString& name, const QImage& image) { ASSERT_TRUE(image.save(folder.filePath(name), "PNG")); }

    // The panel as painted into an image of that pixel ratio, as the window's backing store on such a screen.
    QImage paintedAt(qreal ratio)
    {
        QImage image((QSizeF(panel->size()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);
        panel->render(&image);
        return image;
    }
};

TEST_F(DensePictureFixture, EachRatioPaintsTheRenderingThatNeedsNoEnlarging)
{
    write("panel@1.5x.png", rendering(1.5, Qt::green));
    write("panel@2x.png", rendering(2, Qt::blue));
    write("panel@notx.png", rendering(4, Qt::red));  // no ratio in the name: not a rendering
    build();
    form->fitAndShow();

    struct Case {
        qreal ratio;
        QColor colour;  // of the flat part, at the picture's logical (500, 70)
        bool oneToOne;  // the checkerboard arrives pixel for pixel
    };
    const Case cases[] = {
        {1, Qt::white, false},     // the JPEG, unchanged
        {1.25, Qt::green, false},  // the 1.5x one, made smaller
        {1.5, Qt::green, true},   {1.75, Qt::blue, false},
        {2, Qt::blue, true},      {3, Qt::blue, false},  // the densest there is, enlarged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ratio " + std::to_string(c.ratio));
        const QPixmap& picture = panel->pictureFor(c.ratio);
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(1000, 800)) << "the picture's logical size is kept";
        const QImage painted = paintedAt(c.ratio);
        const auto device = [&](double x, double y) {
            return painted.pixelColor(static_cast<int>(x * c.ratio), static_cast<int>(y * c.ratio));
        };
        const QColor flat = device(500, 70);
        EXPECT_LE(std::abs(flat.red() - c.colour.red()) + std::abs(flat.green() - c.colour.green()) +
                      std::abs(flat.blue() - c.colour.blue()),
                  12)
            << flat.name().toStdString();
        // The picture ends at logical 1000 x 800 at every ratio: the window's back colour lies beyond.
        EXPECT_NE(device(999.5, 400), BackColour) << "the picture's last column";
        EXPECT_EQ(device(1000.5, 400), BackColour);
        EXPECT_EQ(device(500, 800.5), BackColour);

        if (!c.oneToOne)
            continue;
        const QRect board = devicePixels(Checkerboard, c.ratio);
        int wrong = 0;
        for (int y = board.top(); y <= board.bottom(); ++y)
            for (int x = board.left(); x <= board.right(); ++x)
                wrong += painted.pixelColor(x, y) != ((x + y) % 2 ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_EQ(wrong, 0) << "device pixels of the checkerboard not copied one to one";
    }
}

TEST_F(DensePictureFixture, ABrokenRenderingIsPassedOverAndAMissizedOneResized)
{
    QFile broken(folder.filePath("panel@2x.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    write("panel@3x.png", rendering(3, Qt::blue, {2900, 2400}));
    build();
    form->fitAndShow();
    for (qreal ratio : {2.0, 3.0}) {
        SCOPED_TRACE("ratio " + std::to_string(ratio));
        const QPixmap& picture = panel->pictureFor(ratio);
        EXPECT_EQ(picture.size(), (QSizeF(1000, 800) * ratio).toSize());
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(1000, 800));
        EXPECT_EQ(picture.toImage().pixelColor(10, 10), QColor(Qt::blue)) << "the 3x rendering, resized";
    }
}

}  // namespace
}  // namespace pad
