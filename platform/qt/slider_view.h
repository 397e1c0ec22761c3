// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slider on the panel. While the user clicks in the channel (a page step of LargeChange) or drags the thumb,
// each new position is put into the model's Value at once; when the mouse button is released, the model's MouseUp
// goes through the event gate, so its handler reads the new Value. A vertical slider has its minimum at the top.

#include <QSlider>

#include "platform/toolkit/control_observer.h"

namespace pad {

class EventGate;
class Slider;

class SliderView : public QSlider, private ControlObserver {
    Q_OBJECT
public:
    SliderView(Slider& model, EventGate& events, QWidget* parent);
    ~SliderView() override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void modelChanged() override;
    void userMoved(int value);

    Slider& m_model;
    EventGate& m_events;
};

}  // namespace pad
