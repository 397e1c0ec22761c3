// SPDX-License-Identifier: GPL-3.0-or-later
// The panel on a screen of 2, 1.5 and 1 device pixels per logical pixel (QT_SCALE_FACTOR on a 2000 x 1600 Xvfb
// screen): where no control lies the screen shows the picture as its vector source renders at that density, with
// edges as sharp as the rendering's, and the pads stand on their printed squares. At a ratio of 1 it shows the JPEG.
//
// Two figures, over every pixel of the picture that no control covers:
//   difference: the mean absolute difference from the reference, in levels of 255 per channel;
//   sharpness:  the summed differences between neighbouring pixels, over the reference's. A blurred picture has
//               softer edges and so less; the JPEG enlarged to the density has about 0.8 of the rendering's.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/desktop_session.h"
#include "tests/e2e/panel_places.h"
#include "tests/e2e/panel_reading.h"

namespace pad::test {
namespace {

constexpr double DifferenceBound = 1.0;  // of 255
constexpr double SharpnessLow = 0.97, SharpnessHigh = 1.03;

struct Density {
    const char* name;
    const char* factor;
    double ratio;
};
void PrintTo(const Density& d, std::ostream* os)
{
    *os << "QT_SCALE_FACTOR=" << d.factor;
}

struct Figures {
    double difference = 1e9;
    double sharpness = 0;
    long compared = 0;
    bool within() const
    {
        return difference <= DifferenceBound && sharpness >= SharpnessLow && sharpness <= SharpnessHigh;
    }
};

int luma(QRgb p)
{
    return (299 * qRed(p) + 587 * qGreen(p) + 114 * qBlue(p)) / 1000;
}

// Device pixels that a control covers (with a margin for frames and antialiased edges), as a mask of the
// picture's size at the ratio.
std::vector<bool> coveredMask(QSize size, double ratio)
{
    std::vector<QRect> boxes = storedControlBoxes();
    // Start-up moves the volume bars and the pan lamps away from their stored places (twips / 15).
    for (int i = 0; i < 16; ++i) {
        const int barX = 5400 + 200 * i;
        boxes.emplace_back(QPoint((barX - 30) / 15, 3000 / 15), QPoint((barX + 30) / 15, 3500 / 15));
        const int lampRows[] = {2870, 3045, 3215, 3385};
        boxes.emplace_back((10250 + 650 * (i % 4)) / 15, lampRows[i / 4] / 15, 3, 7);
    }
    std::vector<bool> mask(static_cast<std::size_t>(size.width()) * size.height(), false);
    for (const QRect& logical : boxes) {
        const QRect box = logical.adjusted(-3, -3, 3, 3);
        const int x0 = std::max(0, static_cast<int>(std::floor(box.left() * ratio)));
        const int y0 = std::max(0, static_cast<int>(std::floor(box.top() * ratio)));
        const int x1 = std::min(size.width() - 1, static_cast<int>(std::ceil((box.right() + 1) * ratio)));
        const int y1 = std::min(size.height() - 1, static_cast<int>(std::ceil((box.bottom() + 1) * ratio)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                mask[static_cast<std::size_t>(y) * size.width() + x] = true;
    }
    return mask;
}

Figures measure(const QImage& shown, const QImage& reference, const std::vector<bool>& covered)
{
    Figures f;
    const int w = reference.width(), h = reference.height();
    if (shown.width() < w || shown.height() < h)
        return f;
    double difference = 0, edgesShown = 0, edgesReference = 0;
    const auto free = [&](int x, int y) { return x < w && y < h && !covered[static_cast<std::size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        const QRgb* r = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        const QRgb* sBelow = reinterpret_cast<const QRgb*>(shown.constScanLine(std::min(y + 1, h - 1)));
        const QRgb* rBelow = reinterpret_cast<const QRgb*>(reference.constScanLine(std::min(y + 1, h - 1)));
        for (int x = 0; x < w; ++x) {
            if (!free(x, y))
                continue;
            ++f.compared;
            difference += (std::abs(qRed(s[x]) - qRed(r[x])) + std::abs(qGreen(s[x]) - qGreen(r[x])) +
                           std::abs(qBlue(s[x]) - qBlue(r[x]))) /
                          3.0;
            if (free(x + 1, y)) {
                edgesShown += std::abs(luma(s[x + 1]) - luma(s[x]));
                edgesReference += std::abs(luma(r[x + 1]) - luma(r[x]));
            }
            if (free(x, y + 1)) {
                edgesShown += std::abs(luma(sBelow[x]) - luma(s[x]));
                edgesReference += std::abs(luma(rBelow[x]) - luma(r[x]));
            }
        }
    }
    if (f.compared > 0 && edgesReference > 0) {
        f.difference = difference / f.compared;
        f.sharpness = edgesShown / edgesReference;
    }
    return f;
}

class DensePanelTest : public ::testing::TestWithParam<Density> {
protected:
    void SetUp() override
    {
        DesktopSession::Options options;
        options.screen = {2000, 1600};
        options.sound = DesktopSession::Sound::None;
        options.scaleFactor = GetParam().factor;
        options.leakSuppressions = PAD_E2E_LEAK_SUPPRESSIONS;
        const QStringList missing = DesktopSession::missingTools(options);
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.join(", ").toStdString();
        ASSERT_TRUE(m_folder.isValid());
        m_desk = std::make_unique<DesktopSession>(options);
        ASSERT_EQ(m_desk->startDesktop(), "");
        ASSERT_EQ(m_desk->startProgram(PAD_PROGRAM), "");
    }

    void TearDown() override
    {
        if (HasFailure() && m_desk)
            std::printf("the program's last output:\n%s\n", m_desk->programOutput().c_str());
        m_desk.reset();
    }

    // At a ratio of 1 the JPEG the program paints; above it, the vector source rendered here at that density.
    QImage reference(double ratio)
    {
        if (ratio == 1)
            return QImage(QString(PAD_SHARE_FOLDER) + "/panel.jpg").convertToFormat(QImage::Format_RGB32);
        const QString out = m_folder.filePath("reference.png");
        const int status = QProcess::execute(PAD_RSVG_CONVERT,
                                             {"--width", QString::number(std::lround(1000 * ratio)), "--height",
                                              QString::number(std::lround(800 * ratio)), "--background-color", "white",
                                              "--output", out, PAD_PANEL_SVG});
        EXPECT_EQ(status, 0) << "rsvg-convert";
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir m_folder;
    std::unique_ptr<DesktopSession> m_desk;
};

TEST_P(DensePanelTest, ThePictureIsAsSharpAsItsSourceAndThePadsOnTheirSquares)
{
    const double ratio = GetParam().ratio;
    const QImage wanted = reference(ratio);
    ASSERT_EQ(wanted.size(), QSize(std::lround(1000 * ratio), std::lround(800 * ratio)));
    const std::vector<bool> covered = coveredMask(wanted.size(), ratio);

    // Polled until the figures hold, since the first paints may come before the window has its full size; the
    // verdict is on the figures of the last screenshot.
    Figures figures;
    QImage shown;
    m_desk->waitForScreen(
        [&](const QImage& s) {
            figures = measure(s, wanted, covered);
            return figures.within();
        },
        20000, &shown);
    std::printf("QT_SCALE_FACTOR=%s: difference %.3f of 255 (bound %.1f), sharpness %.4f (bounds %.2f..%.2f), "
                "%ld pixels compared\n",
                GetParam().factor, figures.difference, DifferenceBound, figures.sharpness, SharpnessLow, SharpnessHigh,
                figures.compared);
    ASSERT_EQ(shown.size(), QSize(2000, 1600));
    EXPECT_LE(figures.difference, DifferenceBound);
    EXPECT_GE(figures.sharpness, SharpnessLow);
    EXPECT_LE(figures.sharpness, SharpnessHigh);
    EXPECT_GT(figures.compared, static_cast<long>(wanted.width()) * wanted.height() / 2);
    if (ratio == 2)
        shown.save(PAD_E2E_DENSE_SCREENSHOT);

    if (ratio > 1) {
        // The measure tells the JPEG enlarged to the density apart from the rendering.
        const QImage enlarged = reference(1).scaled(wanted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const Figures jpeg = measure(enlarged, wanted, covered);
        std::printf("the JPEG enlarged: difference %.3f, sharpness %.4f\n", jpeg.difference, jpeg.sharpness);
        EXPECT_FALSE(jpeg.within()) << "the figures cannot tell a blurred picture";
    }

    // The pads, black, over the picture's dark grey squares: each view stands where its twips put it.
    for (int n = 1; n <= 16; ++n) {
        const QPoint centre = padCentre(n);
        for (QPoint offset : {QPoint(0, 0), QPoint(-18, -8), QPoint(18, 8), QPoint(-18, 8), QPoint(18, -8)}) {
            const QPoint at = QPointF(QPointF(centre + offset) * ratio).toPoint();
            EXPECT_TRUE(near(colourAt(shown, at), Black))
                << "pad " << n << " at device (" << at.x() << ", " << at.y() << "): " << describe(colourAt(shown, at));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, DensePanelTest,
                         ::testing::Values(Density{"Two", "2", 2.0}, Density{"OneAndAHalf", "1.5", 1.5},
                                           Density{"One", "1", 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pad::test
