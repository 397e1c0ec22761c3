// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/slider_view.h"

#include <QMouseEvent>
#include <QSignalBlocker>

#include "platform/qt/qt_look.h"
#include "platform/toolkit/event_gate.h"
#include "platform/toolkit/slider.h"
#include "platform/toolkit/twips.h"

namespace pad {

namespace {

// Ties a Qt slider to its Slider model in both directions. A change in the model reaches
// modelChanged, which sets up the whole widget again with its signals blocked; a move by the user
// reaches userMoved, which writes the value to the model. Releasing a mouse button first settles
// the value and then sends mouseUp through the event gate. The view is the model's observer from
// construction to destruction, so the model must outlive it.
std::int16_t buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

std::int16_t shiftCode(Qt::KeyboardModifiers modifiers)
{
    // The bits combine: Shift with Alt gives 1 + 4 = 5.
    return static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) |
                                     (modifiers & Qt::ControlModifier ? 2 : 0) | (modifiers & Qt::AltModifier ? 4 : 0));
}

}  // namespace

SliderView::SliderView(Slider& model, EventGate& events, QWidget* parent)
    : QSlider(parent),
      m_model(model),
      m_events(events)
{
    setObjectName(QString::fromStdString(model.Name()));
    setFocusPolicy(Qt::TabFocus);
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, &SliderView::userMoved);
    m_model.setObserver(this);
    modelChanged();
}

SliderView::~SliderView()
{
    m_model.setObserver(nullptr);
}

void SliderView::modelChanged()
{
    // Without this, setRange would feed a half-finished state back into the model. With the slider
    // at 10 and a new range of 20 to 30, Qt moves it to 20 and signals, and userMoved would
    // overwrite the model's value before setValue reads it.
    const QSignalBlocker quiet(this);
    setGeometry(toPixels(m_model));
    setToolTip(QString::fromStdString(m_model.ToolTipText()));
    const bool vertical = m_model.orientation() == Slider::Orientation::Vertical;
    setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Qt puts a vertical slider's minimum at the bottom; the toolkit puts it at the top.
    setInvertedAppearance(vertical);
    setInvertedControls(vertical);
    // The range goes before the value, because setValue clamps to the range in force.
    setRange(m_model.Min(), m_model.Max());
    setValue(m_model.Value());
    setSingleStep(m_model.SmallChange());
    setPageStep(m_model.LargeChange());
    setTickInterval(m_model.TickFrequency());
    switch (m_model.tickStyle()) {
    case Slider::TickStyle::BottomRight: setTickPosition(vertical ? TicksRight : TicksBelow); break;
    case Slider::TickStyle::TopLeft: setTickPosition(vertical ? TicksLeft : TicksAbove); break;
    case Slider::TickStyle::Both: setTickPosition(TicksBothSides); break;
    case Slider::TickStyle::NoTicks: setTickPosition(NoTicks); break;
    }
    setVisible(m_model.Visible());
}

void SliderView::userMoved(int value)
{
    // The release handler calls this again after Qt's own signal; the test keeps the model from
    // being set twice to one value.
    if (value != m_model.Value())
        m_model.setValue(value);
}

void SliderView::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt finishes the click or drag first (a thumb released off its last position settles here).
    QSlider::mouseReleaseEvent(event);
    userMoved(value());
    const std::int16_t button = buttonCode(event->button());
    const std::int16_t shift = shiftCode(event->modifiers());
    const auto x = static_cast<float>(pixelsToTwips(event->position().x()));
    const auto y = static_cast<float>(pixelsToTwips(event->position().y()));
    // The handler captures the model and not the view, so it does not need the view to exist when
    // it runs.
    Slider& model = m_model;
    m_events.dispatch([&model, button, shift, x, y] { model.mouseUp(button, shift, x, y); });
}

}  // namespace pad
