// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MIDI learn on the panel: a right-click on a pad offers "Learn MIDI note" and "Forget MIDI note". While a pad
// waits for its note it blinks, and Escape stops the wait. What learning and forgetting do is the caller's, run
// through the event gate; the caller says when a wait begins and ends (setLearning).

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace pad {

class EventGate;

struct PadNoteActions {
    std::function<void(int pad)> learn;  // pad 0..15
    std::function<void(int pad)> forget;
    std::function<void()> cancel;
};

class PadNoteMenu : public QObject {
public:
    // Finds the sixteen pads' views among the panel's children (Command1 .. Command16). `panel` and `events`
    // outlive this.
    PadNoteMenu(QWidget& panel, EventGate& events, PadNoteActions actions);

    // The pad that waits for a note, or none: it blinks until then.
    void setLearning(std::optional<int> pad);
    bool attached() const { return m_pads[0] != nullptr; }

    inline static const char* const LearnText = "Learn MIDI note";
    inline static const char* const ForgetText = "Forget MIDI note";

private:
    void showMenu(int pad, const QPoint& at);

    QWidget& m_panel;
    EventGate& m_events;
    PadNoteActions m_actions;
    std::array<QWidget*, 16> m_pads{};
    QPointer<QWidget> m_blink;
    QTimer m_blinkTimer;
};

}  // namespace pad
