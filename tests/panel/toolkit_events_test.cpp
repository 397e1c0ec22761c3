// SPDX-License-Identifier: GPL-3.0-or-later
// One handler at a time: the event gate's queue, its coalescing of ticks, its end; the modal file dialog and the
// timer, the window's codes and its Refresh.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/toolkit/common_dialog.h"
#include "platform/toolkit/event_gate.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/scripted_file_chooser.h"
#include "platform/toolkit/timer.h"
#include "platform/toolkit/toolkit_error.h"

namespace pad {
namespace {

// A dispatch made while a handler runs only queues its event; the outer dispatch runs it after the
// handler returns. Without this, "tick" would land between the two click lines and handlers could
// see each other's half-done work.
TEST(EventGate, AnEventDuringAHandlerRunsAfterItReturns)
{
    EventGate gate;
    std::vector<std::string> log;
    gate.dispatch([&] {
        log.push_back("click begins");
        gate.dispatch([&] { log.push_back("tick"); });  // delivered by a nested event loop
        log.push_back("click ends");
    });
    EXPECT_EQ(log, (std::vector<std::string>{"click begins", "click ends", "tick"}));
    EXPECT_FALSE(gate.busy());
}

// The tick queued by the click belongs to the same run, so onRunning reports true once before both
// and false once after both. afterHandlers comes when the queue is empty but before the idle
// report, with the gate still busy. The later key press gets a bracket of its own.
TEST(EventGate, HandlersThatRunTogetherAreBracketedOnceAndFollowedByTheAfterHook)
{
    EventGate gate;
    std::vector<std::string> log;
    gate.onRunning = [&](bool running) { log.push_back(running ? "running" : "idle"); };
    gate.afterHandlers = [&] { log.push_back("after, busy " + std::to_string(gate.busy())); };
    gate.dispatch([&] {
        log.push_back("click");
        gate.dispatch([&] { log.push_back("tick"); });
    });
    gate.dispatch([&] { log.push_back("key"); });
    EXPECT_EQ(log, (std::vector<std::string>{"running", "click", "tick", "after, busy 1", "idle", "running", "key",
                                             "after, busy 1", "idle"}));
    // After close, a dispatch skips the hooks as well as the handler, so the log stays empty.
    gate.close();
    log.clear();
    gate.dispatch([&] { log.push_back("late"); });
    EXPECT_EQ(log, std::vector<std::string>{});
}

// A coalesced event is dropped while one with the same key is still waiting. Five ticks leave one,
// and with the two clicks pending() is 3; the handler now running is not counted. The tick keeps
// its place ahead of the clicks.
TEST(EventGate, TicksThatPileUpCoalesceButOtherEventsKeepTheirOrder)
{
    EventGate gate;
    std::vector<std::string> log;
    // Its address is the key that marks the ticks as the same event.
    int tickKey = 0;
    gate.dispatch([&] {
        for (int i = 0; i < 5; ++i)
            gate.dispatchCoalesced(&tickKey, [&] { log.push_back("tick"); });
        gate.dispatch([&] { log.push_back("click a"); });
        gate.dispatch([&] { log.push_back("click b"); });
        EXPECT_EQ(gate.pending(), 3u);
    });
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "click a", "click b"}));
    // Once the queued tick has run, a new one is accepted again.
    gate.dispatchCoalesced(&tickKey, [&] { log.push_back("tick"); });
    // 3 entries + 1 = 4: outside a handler the gate is idle, so this tick runs at once.
    EXPECT_EQ(log.size(), 4u);
}

// Closing from inside a handler doesn't cut that handler short: its last line is still logged. The
// tick already queued is discarded, and a dispatch after the close does nothing.
TEST(EventGate, AfterTheEndNoHandlerRuns)
{
    EventGate gate;
    std::vector<std::string> log;
    gate.dispatch([&] {
        gate.dispatch([&] { log.push_back("queued tick"); });
        gate.close();
        log.push_back("quit handler");
    });
    gate.dispatch([&] { log.push_back("later click"); });
    EXPECT_EQ(log, (std::vector<std::string>{"quit handler"}));
}

// The exception must not leave dispatch; it goes to onUntrappedError instead. The gate must also
// stop being busy afterwards, otherwise the next event would be queued and never run.
TEST(EventGate, AnUntrappedErrorIsReportedAndTheGateStaysUsable)
{
    EventGate gate;
    std::string reported;
    gate.onUntrappedError = [&](const std::exception& e) { reported = e.what(); };
    gate.dispatch([] { throw ToolkitError("Subscript out of range"); });
    EXPECT_EQ(reported, "Subscript out of range");
    bool ran = false;
    gate.dispatch([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// FileName is both input and result. It goes into the request as the starting name, then becomes
// the chosen path, or empty on cancel. So the second request carries the first path although the
// dialog ends up with no name.
TEST(CommonDialogOpen, ReportsTheChosenFileOrNothingOnCancel)
{
    ScriptedFileChooser chooser;
    CommonDialog dialog(chooser);
    chooser.answer("/music/kick.wav");
    dialog.setDialogTitle("Select sample for Pad # 3");
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName(), "/music/kick.wav");

    dialog.setDialogTitle("Select sample for Background Pad # 2");
    dialog.ShowOpen();  // the script is empty: the user cancels
    EXPECT_EQ(dialog.FileName(), "");

    // An assertion that stops the test here keeps the indexing below within the list.
    ASSERT_EQ(chooser.requests().size(), 2u);
    EXPECT_EQ(chooser.requests()[0].title, "Select sample for Pad # 3");
    EXPECT_EQ(chooser.requests()[0].fileName, "");
    // The second use starts from the name the first one left.
    EXPECT_EQ(chooser.requests()[1].fileName, "/music/kick.wav");
    EXPECT_EQ(chooser.requests()[1].title, "Select sample for Background Pad # 2");
}

// With no scripted answer the chooser cancels both times. The caller sees that only as an empty
// name until CancelError is set; from then on ShowOpen throws. The 260 is the starting value, as
// nothing here puts it.
TEST(CommonDialogOpen, CancelRaisesAnErrorOnlyWhenAskedTo)
{
    ScriptedFileChooser chooser;
    CommonDialog dialog(chooser);
    EXPECT_NO_THROW(dialog.ShowOpen());
    dialog.setCancelError(true);
    EXPECT_THROW(dialog.ShowOpen(), ToolkitError);
    EXPECT_EQ(dialog.MaxFileSize(), 260);
}

// tick() is called directly, so no time passes and the interval has no part in the count. The bad
// intervals are one below zero and 65536, one more than 16 bits can hold; after both refusals 1000
// is still in place.
TEST(TimerControl, TicksReachTheHandlerAndTheIntervalIsChecked)
{
    Timer timer;
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    timer.setInterval(1000);
    timer.tick();
    timer.tick();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_THROW(timer.setInterval(-1), ToolkitError);
    EXPECT_THROW(timer.setInterval(65536), ToolkitError);
    EXPECT_EQ(timer.Interval(), 1000);
}

// The four properties share one signature, so pointers to their setters and getters let one loop
// check them. The good code goes in first, and the refused one must leave exactly that behind.
TEST(FormWindow, CodesOutsideTheirRangeFailAndLeaveTheValue)
{
    Form form;
    struct Case {
        void (Form::*put)(std::int16_t);
        std::int16_t (Form::*get)() const;
        std::int16_t good, bad;
    };
    const Case cases[] = {
        {&Form::setBorderStyle, &Form::BorderStyle, 0, 6},
        {&Form::setAppearance, &Form::Appearance, 0, 2},
        {&Form::setWindowState, &Form::WindowState, 1, 3},
        {&Form::setStartUpPosition, &Form::StartUpPosition, 3, -1},
    };
    for (const Case& c : cases) {
        (form.*c.put)(c.good);
        EXPECT_THROW((form.*c.put)(c.bad), ToolkitError);
        EXPECT_EQ((form.*c.get)(), c.good);
    }
}

// Only repaintNow copies the caption, and modelChanged does nothing, so "Saving" can reach the
// view only through Refresh. It is checked straight after the call, with no event loop between,
// which shows the repaint isn't deferred.
TEST(FormWindow, CreatedHiddenAndRefreshRepaintsBeforeReturning)
{
    struct View : ControlObserver {
        Form* form = nullptr;
        std::string paintedCaption;
        void modelChanged() override {}
        void repaintNow() override { paintedCaption = form->Caption(); }
    } view;
    Form form;
    // Must be set before a repaint is asked for, because repaintNow reads the caption through this
    // pointer.
    view.form = &form;
    form.setObserver(&view);
    EXPECT_FALSE(form.Visible());
    form.setCaption("Saving");
    form.Refresh();
    EXPECT_EQ(view.paintedCaption, "Saving");
    form.Show();
    EXPECT_TRUE(form.Visible());
    form.setObserver(nullptr);
}

}  // namespace
}  // namespace pad
