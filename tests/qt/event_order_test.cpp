// SPDX-License-Identifier: GPL-3.0-or-later
// Handlers run one at a time: a tick or click that arrives while a handler waits in a real modal dialog runs only
// after that handler has returned, ticks that piled up run once; the slider's MouseUp comes after its new Value.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/qt/qt_program_services.h"
#include "tests/qt/panel_fixture.h"

namespace pad {
namespace {

// Real program services, so that the dialogs are Qt's own; only the folder and the end are the test's.
struct QtServices : QtProgramServices {
    std::string folder;
    QtServices() : QtProgramServices("Pad sampler") {}
    std::string appPath() const override { return folder; }
};

struct EventOrderFixture : ::testing::Test {
    QTemporaryDir dir;
    AudioEngine engine{std::make_unique<ManualDevice>(44100, 256), 18};
    QtServices program;
    std::unique_ptr<Form1> form;
    std::unique_ptr<PanelWidget> panel;
    std::vector<std::string> log;

    void SetUp() override
    {
        program.folder = dir.path().toStdString();
        form = std::make_unique<Form1>(engine, program);
        panel = std::make_unique<PanelWidget>(*form, program.events());
        form->fitAndShow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        form->Timer1.onTimer = [this] { log.push_back("tick"); };
        form->Timer1.setInterval(20);
    }
    void TearDown() override
    {
        panel.reset();
        form.reset();
    }

    // Closes whatever modal dialog is open after the given time, as the user would.
    static void closeModalAfter(int ms)
    {
        QTimer::singleShot(ms, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
    }
    long countAfter(const std::string& mark, const std::string& what) const
    {
        auto from = std::find(log.begin(), log.end(), mark);
        return std::count(from, log.end(), what);
    }
};

TEST_F(EventOrderFixture, ATickDuringTheModalFileDialogWaitsAndPiledUpTicksRunOnce)
{
    form->Command21.onClick = [this](std::int16_t) {
        log.push_back("open");
        form->CommonDialog1.setDialogTitle("Select sample for Pad # 1");
        closeModalAfter(300);
        form->CommonDialog1.ShowOpen();
        log.push_back("closed");
    };
    QTest::mouseClick(panel->viewOf(form->Command21(0)), Qt::LeftButton);
    // The dialog ran a nested loop for 300 ms with the timer at 20 ms: none of those ticks entered the handler,
    // and the ones that piled up ran once, right after it. (Ticks before the click do not count.)
    const auto open = std::find(log.begin(), log.end(), "open");
    ASSERT_NE(open, log.end());
    EXPECT_EQ(std::vector<std::string>(open, log.end()), (std::vector<std::string>{"open", "closed", "tick"}));
    EXPECT_EQ(form->CommonDialog1.FileName(), "");  // closed without a choice
    QTest::qWait(100);
    EXPECT_GE(countAfter("closed", "tick"), 2) << "the timer goes on";
}

TEST_F(EventOrderFixture, AClickDuringTheMessageBoxWaitsForTheHandler)
{
    form->rec.onClick = [this] {
        log.push_back("box");
        closeModalAfter(150);
        // Another event arrives while the box is open (delivered by its nested loop).
        QTimer::singleShot(50, [this] { program.events().dispatch([this] { log.push_back("stop"); }); });
        program.msgBox("The device cannot be opened.");
        log.push_back("box closed");
    };
    form->Timer1.setEnabled(false);
    QTest::mouseClick(panel->viewOf(form->rec), Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"box", "box closed", "stop"}));
}

TEST_F(EventOrderFixture, AnUntrappedErrorIsShownAndEndsTheProgram)
{
    form->Timer1.setEnabled(false);
    form->Command19.onClick = [this] { (void)form->PadVolume(16); };
    closeModalAfter(100);
    QTest::mouseClick(panel->viewOf(form->Command19), Qt::LeftButton);
    EXPECT_TRUE(program.ended());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(EventOrderFixture, QuitEndsAtOnceAndNoLaterHandlerRuns)
{
    form->Timer1.setEnabled(false);
    QTest::mouseClick(panel->viewOf(form->Command18), Qt::LeftButton);
    EXPECT_TRUE(program.ended());
    bool ran = false;
    program.events().dispatch([&] { ran = true; });
    EXPECT_FALSE(ran);
}

struct SliderProbe {
    std::vector<std::int32_t> valuesAtMouseUp;
};

// Sends a press, moves and a release to the slider, as a mouse would.
void drag(QWidget* w, QPoint from, QPoint to)
{
    auto send = [w](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        send(QEvent::MouseMove, from + (to - from) * step / 10, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

QRect thumbOf(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.upsideDown = slider->invertedAppearance() == (slider->orientation() == Qt::Horizontal);
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.pageStep = slider->pageStep();
    option.singleStep = slider->singleStep();
    option.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}

TEST_F(EventOrderFixture, SliderMouseUpReadsTheNewValueAfterAChannelClickAndAfterADrag)
{
    form->Timer1.setEnabled(false);
    std::vector<std::int32_t> seen;
    form->Slider1.onMouseUp = [&](std::int16_t, std::int16_t, float, float) { seen.push_back(form->Slider1.Value()); };
    auto* slider = qobject_cast<QSlider*>(panel->viewOf(form->Slider1));
    ASSERT_NE(slider, nullptr);

    // The thumb of Value 0 stands at the top.
    const QRect top = thumbOf(slider);
    EXPECT_LT(top.center().y(), slider->height() / 3);

    // A click in the channel below the thumb: one page step of LargeChange 5.
    const QPoint below(slider->width() / 2, top.bottom() + 20);
    drag(slider, below, below);
    // A drag of the thumb to the bottom end.
    const QRect middle = thumbOf(slider);
    drag(slider, middle.center(), QPoint(middle.center().x(), slider->height() + 20));
    // A drag back up to the top.
    const QRect bottom = thumbOf(slider);
    drag(slider, bottom.center(), QPoint(bottom.center().x(), -20));

    EXPECT_EQ(seen, (std::vector<std::int32_t>{5, 10, 0}));
    EXPECT_EQ(form->Slider1.Value(), 0);
}

TEST_F(EventOrderFixture, AValueChangeWithoutAMouseReleaseRaisesNoMouseUp)
{
    form->Timer1.setEnabled(false);
    int mouseUps = 0;
    form->Slider2.onMouseUp = [&](std::int16_t, std::int16_t, float, float) { ++mouseUps; };
    auto* slider = panel->viewOf(form->Slider2);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_EQ(form->Slider2.Value(), 9) << "up moves the thumb up, towards the minimum";
    EXPECT_EQ(mouseUps, 0);
}

}  // namespace
}  // namespace pad
