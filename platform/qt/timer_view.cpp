// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/timer_view.h"

#include "platform/toolkit/event_gate.h"
#include "platform/toolkit/timer.h"

namespace pad {

// Keeps a QTimer in step with a timer model. The constructor registers as observer and then calls
// modelChanged itself, so a model that is already enabled starts at once; the destructor detaches,
// so the model keeps no dangling pointer.
TimerView::TimerView(Timer& model, EventGate& events, QObject* parent) : QObject(parent), m_model(model)
{
    // Qt's default coarse timer may stray by about 5% of the interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this,
            [&model, &events] { events.dispatchCoalesced(&model, [&model] { model.tick(); }); });
    m_model.setObserver(this);
    modelChanged();
}

TimerView::~TimerView()
{
    m_model.setObserver(nullptr);
}

void TimerView::modelChanged()
{
    const bool wanted = m_model.Enabled() && m_model.Interval() > 0;
    if (!wanted) {
        m_timer.stop();
        return;
    }
    // A new interval starts a new countdown; an unchanged one keeps its rhythm.
    if (!m_timer.isActive() || m_timer.interval() != m_model.Interval())
        m_timer.start(m_model.Interval());
}

}  // namespace pad
