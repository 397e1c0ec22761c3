// SPDX-License-Identifier: GPL-3.0-or-later
// The panel as a person first sees it: one window covering the screen without a border, the picture unscaled at
// its top left corner, the window's back colour beyond it, and every control at its place over the picture with
// its look. Places and looks are written out here in twips, not read from the program's own table, so that a fault
// in that table shows.
#include <QImage>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/e2e/panel_fixture.h"

namespace pad::test {
namespace {

constexpr int ColumnLeft[] = {5040, 6000, 7080, 8040};
constexpr int RowTop[] = {5160, 6240, 7320, 8400};
constexpr int LampRowTop[] = {2870, 3045, 3215, 3385};

QRect twips(int left, int top, int width, int height)
{
    const auto px = [](double t) { return static_cast<int>(std::lround(t / 15.0)); };
    return QRect(px(left), px(top), px(left + width) - px(left), px(top + height) - px(top));
}

QRect padBox(int n)
{
    return twips(ColumnLeft[(n - 1) % 4], RowTop[(n - 1) / 4], 855, 855);
}
QRect checkBoxOf(int n)
{
    return twips(ColumnLeft[(n - 1) % 4] + 720, RowTop[(n - 1) / 4] - 240, 255, 255);
}
QRect optionOf(int n)
{
    return twips(ColumnLeft[(n - 1) % 4], RowTop[(n - 1) / 4] + 600, 255, 210);
}
QRect pickerOf(int i)
{
    return twips(9480 + 480 * (i % 4), 4800 + 360 * (i / 4), 375, 210);
}

// The share of the box's pixels that show exactly the colour.
double shareOf(const QImage& image, const QRect& box, const QColor& colour)
{
    int hits = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            hits += near(colourAt(image, {x, y}), colour);
    return static_cast<double>(hits) / (box.width() * box.height());
}

// The columns of a box that hold dark ink, from the first to the last.
int inkWidth(const QImage& image, const QRect& box)
{
    int first = -1, last = -1;
    for (int x = box.left(); x <= box.right(); ++x)
        if (darkPixels(image, QRect(x, box.top(), 1, box.height())) > 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

QImage region(const QImage& image, const QRect& box)
{
    return image.copy(box);
}

using LayoutTest = SilentPanelTest;

TEST_F(LayoutTest, TheWindowCoversTheScreenWithoutABorder)
{
    const QString window = desk().panelWindow();
    const QString geometry = QString::fromLatin1(desk().run("xdotool", {"getwindowgeometry", window}));
    EXPECT_TRUE(geometry.contains("Position: 0,0")) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains("Geometry: 1280x1024")) << geometry.toStdString();
    // The window manager puts no frame round it, because the window asks for no decorations.
    EXPECT_TRUE(desk().windowProperty(window, "_NET_FRAME_EXTENTS").contains("= 0, 0, 0, 0"))
        << desk().windowProperty(window, "_NET_FRAME_EXTENTS").toStdString();
    const QString motif = desk().windowProperty(window, "_MOTIF_WM_HINTS");
    const QStringList hints = motif.section('=', 1).split(',', Qt::SkipEmptyParts);
    ASSERT_GE(hints.size(), 3) << motif.toStdString();
    EXPECT_TRUE(hints[0].trimmed().toUInt(nullptr, 16) & 0x2) << "decorations hint given: " << motif.toStdString();
    EXPECT_EQ(hints[2].trimmed().toUInt(nullptr, 16), 0u) << "no decorations: " << motif.toStdString();

    const QImage screen = shot();
    ASSERT_EQ(screen.size(), QSize(1280, 1024));
    // Beyond the picture's 1000 x 800 pixels the window shows its own back colour, up to the screen's edges.
    for (QPoint at : {QPoint(1000, 0), QPoint(1279, 400), QPoint(500, 800), QPoint(0, 1023), QPoint(1279, 1023)})
        EXPECT_TRUE(near(colourAt(screen, at), BackColour))
            << "(" << at.x() << ", " << at.y() << "): " << describe(colourAt(screen, at));
}

TEST_F(LayoutTest, ThePictureShowsUnscaledWhereNoControlLies)
{
    QImage picture(QString::fromStdString(programFolder() + "/panel.jpg"));
    ASSERT_EQ(picture.size(), QSize(1000, 800));
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const QImage screen = shot();

    // Every control's box, and where start-up puts the volume bars and pan lamps, with a margin for frames and
    // antialiased edges. The white strip at the top holds the players: they are hidden, so it shows the picture.
    std::vector<QRect> covered = storedControlBoxes();
    for (int i = 0; i < 16; ++i) {
        covered.push_back(twips(5400 + 200 * i - 30, 3000, 60, 500));
        covered.push_back(twips(10250 + 650 * (i % 4), LampRowTop[i / 4], 45, 105));
    }
    const auto isCovered = [&](QPoint p) {
        for (const QRect& box : covered)
            if (box.adjusted(-3, -3, 3, 3).contains(p))
                return true;
        return false;
    };
    int compared = 0, differing = 0;
    std::string differences;
    for (int y = 0; y < 800; y += 5)
        for (int x = 0; x < 1000; x += 5) {
            if (isCovered({x, y}))
                continue;
            ++compared;
            if (near(screen.pixelColor(x, y), picture.pixelColor(x, y), 2))
                continue;
            if (++differing <= 5)
                differences += ("(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
                                describe(screen.pixelColor(x, y)) + ", the picture " +
                                describe(picture.pixelColor(x, y)) + "; ");
        }
    EXPECT_GT(compared, 20000);
    EXPECT_EQ(differing, 0) << "points that differ from the picture, the first: " << differences;
}

TEST_F(LayoutTest, EveryControlShowsItsLookAtItsPlace)
{
    const QImage screen = shot();
    // For the README and for a person who wants to see what the suite saw.
    screen.save(PAD_E2E_SCREENSHOT);
    const QImage picture =
        QImage(QString::fromStdString(programFolder() + "/panel.jpg")).convertToFormat(QImage::Format_RGB32);

    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE("pad " + std::to_string(n));
        // Pads: the system colour for menu text, black, over the picture's dark grey pad seats.
        const QRect inside = padBox(n).adjusted(4, 4, -4, -4);
        EXPECT_EQ(shareOf(screen, inside.adjusted(0, 12, 0, -16), Black), 1.0);
        EXPECT_LT(shareOf(picture, inside.adjusted(0, 12, 0, -16), Black), 0.5) << "the picture is no pad";
        // Its loop box, white and clear, on the line above it; its option button on its lower left corner.
        EXPECT_GT(lightPixels(screen, checkBoxOf(n).adjusted(2, 3, -4, -3)), 60);
        EXPECT_FALSE(isTicked(screen, checkBoxOf(n)));
        EXPECT_GT(lightPixels(screen, optionOf(n)), 60);
        EXPECT_EQ(isSelected(screen, optionOf(n)), n == 1) << "pad 1 is selected at start-up";
    }

    // The sample pickers carry the pad numbers: sixteen different captions, the two-digit ones wider.
    std::set<QByteArray> captions;
    int widestSingle = 0, narrowestDouble = 1000;
    for (int i = 0; i < 16; ++i) {
        const QRect face = pickerOf(i).adjusted(3, 3, -3, -3);
        EXPECT_GT(lightPixels(screen, face), face.width() * face.height() / 3) << "picker " << i + 1;
        const int width = inkWidth(screen, face);
        EXPECT_GT(width, 0) << "picker " << i + 1 << " has a caption";
        if (i < 9)
            widestSingle = std::max(widestSingle, width);
        else
            narrowestDouble = std::min(narrowestDouble, width);
        const QImage caption = region(screen, face);
        captions.insert(QByteArray(reinterpret_cast<const char*>(caption.constBits()), caption.sizeInBytes()));
    }
    EXPECT_EQ(captions.size(), 16u);
    EXPECT_GT(narrowestDouble, widestSingle);

    struct Look {
        const char* what;
        QRect box;
        QColor colour;
        double share;  // of the box's inside that shows exactly the colour; the rest is caption or frame
    };
    const Look looks[] = {
        {"rec, red", twips(9600, 8880, 495, 375), Red, 1.0},
        {"stop, black", twips(12240, 8880, 495, 375), Black, 1.0},
        {"minimise, black", twips(12480, 2160, 375, 165), Black, 1.0},
        {"SYN, light grey", twips(10800, 6240, 495, 255), LightGrey, 0.6},
        {"Label1, black and empty", twips(4800, 3840, 1575, 255), Black, 1.0},
        {"Label4, black and empty", twips(7440, 3840, 1935, 255), Black, 1.0},
        {"pan marker, grey", twips(11640, 7200, 135, 255), MarkerGrey, 1.0},
    };
    for (const Look& look : looks) {
        const QRect inside = look.box.adjusted(2, 2, -2, -2);
        EXPECT_GE(shareOf(screen, inside, look.colour), look.share) << look.what;
    }
    // The standard buttons have the toolkit's ordinary light face, and the background pads its button face.
    const QRect faces[] = {twips(9480, 6240, 375, 210),  twips(10200, 6240, 375, 210), twips(11880, 6360, 255, 210),
                           twips(12240, 6360, 255, 210), twips(9720, 7080, 375, 255),  twips(9720, 7440, 375, 255),
                           twips(9480, 7080, 255, 615),  twips(10080, 7080, 255, 615), twips(3000, 9000, 735, 375),
                           twips(2760, 4560, 375, 195),  twips(3720, 4560, 375, 195)};
    for (const QRect& face : faces) {
        const QRect inside = face.adjusted(3, 3, -3, -3);
        EXPECT_GT(lightPixels(screen, inside), inside.width() * inside.height() / 2)
            << "button at (" << face.x() << ", " << face.y() << ")";
    }
    // The pan scale, a black line right across the marker's travel.
    for (int x = 716; x <= 846; x += 10) {
        if (x < 774 || x > 787) {
            EXPECT_TRUE(near(colourAt(screen, {x, 488}), Black)) << "pan scale at x " << x;
        }
    }
    // The master slider's thumb stands at the top, the pad slider's at the bottom.
    const QRect slider1 = twips(2760, 6000, 555, 2295), slider2 = twips(3600, 6000, 555, 2295);
    const double thumb1 = sliderThumbRow(screen, slider1), thumb2 = sliderThumbRow(screen, slider2);
    EXPECT_GT(thumb1, slider1.top());
    EXPECT_LT(thumb1, slider1.top() + slider1.height() * 0.15);
    EXPECT_GT(thumb2, slider2.bottom() - slider2.height() * 0.15);
    EXPECT_LT(thumb2, slider2.bottom());
}

}  // namespace
}  // namespace pad::test
