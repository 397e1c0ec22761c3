// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives a timer model from a QTimer: while Enabled and Interval > 0 it ticks every Interval milliseconds. Ticks go
// through the event gate keyed by the timer, so ticks that pile up while a handler runs coalesce into one.

#include <QObject>
#include <QTimer>

#include "platform/toolkit/control_observer.h"

namespace pad {

class EventGate;
class Timer;

class TimerView : public QObject, private ControlObserver {
    Q_OBJECT
public:
    TimerView(Timer& model, EventGate& events, QObject* parent);
    ~TimerView() override;

    bool running() const { return m_timer.isActive(); }

private:
    void modelChanged() override;

    Timer& m_model;
    QTimer m_timer;
};

}  // namespace pad
