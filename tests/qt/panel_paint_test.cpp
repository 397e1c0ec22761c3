// SPDX-License-Identifier: GPL-3.0-or-later
// What the panel shows: the picture unscaled at the top left, the back colour beyond it, the stored colours of
// graphical buttons, labels, lines and shapes over it; Refresh paints before it returns. The grab is kept as
// panel_offscreen.png in the test's build folder for a person to look at.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "platform/qt/qt_look.h"
#include "tests/qt/panel_fixture.h"

namespace pad {
namespace {

QColor rgb(OleColor c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

// JPEG keeps colours only roughly; controls are painted exactly.
bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

struct PaintFixture : PanelFixture {
    QImage shown()
    {
        form->fitAndShow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        return panel->grab().toImage();
    }
};

TEST_F(PaintFixture, PictureAtTheTopLeftBackColourBeyondAndStoredColoursOnTop)
{
    build();
    form->Command5.setBackColor(colour::Red);   // a graphical button paints it
    form->Command17.setBackColor(colour::Red);  // a standard one does not
    const QImage image = shown();
    ASSERT_EQ(image.size(), QSize(1100, 900));
    image.save(QString(PAD_TEST_OUTPUT_DIR) + "/panel_offscreen.png");

    struct Sample {
        const char* what;
        QPoint at;
        QColor colour;
        int tolerance;
    };
    const QPalette palette = panel->palette();
    const Sample samples[] = {
        {"back colour right of the picture", {1050, 100}, rgb(0x00FF8080), 0},
        {"back colour below the picture", {100, 850}, rgb(0x00FF8080), 0},
        {"white strip of the picture", {500, 50}, Qt::white, 8},
        {"pad area of the picture", {396, 380}, Qt::black, 8},
        {"Label1, opaque black", {330, 262}, Qt::black, 0},
        {"rec, graphical red", {656, 604}, rgb(0x000000FF), 0},
        {"stop, graphical black", {822, 604}, Qt::black, 0},
        {"SYN, light grey", {724, 420}, rgb(0x00E0E0E0), 0},
        {"Command5 put red", {340, 420}, rgb(0x000000FF), 0},
        {"Command1, system colour menu text", {364, 372}, toQColor(0x80000007, palette), 0},
        {"Shape1(0), green lamp", {684, 195}, rgb(0x0000FF00), 0},
        {"Line1(0), red bar", {360, 215}, rgb(0x000000FF), 0},
        {"Label2 pan marker, grey", {778, 485}, rgb(0x00808080), 0},
        {"Line2 pan scale, window text", {760, 488}, toQColor(0x80000008, palette), 0},
        {"Label2 lies over Line2", {778, 488}, rgb(0x00808080), 0},
    };
    for (const Sample& s : samples)
        EXPECT_TRUE(near(image.pixelColor(s.at), s.colour, s.tolerance))
            << s.what << ": " << image.pixelColor(s.at).name().toStdString() << " instead of "
            << s.colour.name().toStdString();
    const QRect standard = panel->viewOf(form->Command17)->geometry();
    EXPECT_NE(image.pixelColor(standard.center() + QPoint(0, 3)), rgb(colour::Red));
}

TEST_F(PaintFixture, AMissingPictureShowsTheBackColour)
{
    QFile::remove(folder.filePath("panel.jpg"));
    build();
    EXPECT_FALSE(panel->hasPicture());
    const QImage image = shown();
    EXPECT_EQ(image.pixelColor(500, 50), rgb(0x00FF8080));
    EXPECT_EQ(image.pixelColor(396, 380), rgb(0x00FF8080));
}

TEST_F(PaintFixture, TheFittedWindowIsFramelessAtTheScreensTopLeft)
{
    build();
    shown();
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 1100, 900));
    EXPECT_EQ(panel->windowTitle(), "       ");
}

TEST_F(PaintFixture, FittedToTheWholeScreenItShowsFullScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    program.width = screen.width() * 15.0f;
    program.height = screen.height() * 15.0f;
    build();
    shown();
    EXPECT_TRUE(panel->isFullScreen());
    EXPECT_EQ(panel->geometry(), screen);
    form->Command27.click();
    panel->showNormal();  // restored by the desktop
    form->setWindowState(Form::Minimized);
    form->setWindowState(Form::Normal);
    EXPECT_TRUE(panel->isFullScreen()) << "a restore from the model returns to full screen";
}

TEST_F(PaintFixture, RefreshPaintsBeforeItReturns)
{
    build();
    shown();
    const int before = panel->paintCount();
    form->Label1.setCaption("Saving...");
    EXPECT_EQ(panel->paintCount(), before);  // a put alone only schedules a paint
    form->Refresh();
    EXPECT_GT(panel->paintCount(), before);
}

TEST_F(PaintFixture, MinimiseAndRestoreKeepTheModelInStep)
{
    build();
    shown();
    form->Command27.click();
    EXPECT_EQ(form->WindowState(), Form::Minimized);
    EXPECT_TRUE(panel->windowState() & Qt::WindowMinimized);
    panel->showNormal();  // the user restores it through the desktop
    EXPECT_EQ(form->WindowState(), Form::Normal);
}

}  // namespace
}  // namespace pad
