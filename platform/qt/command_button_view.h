// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push button on the panel. Standard style is an ordinary Qt button; graphical style paints the model's back
// colour with a raised (or, while pressed, sunken) edge. A click reaches the model through the event gate; for a
// model that acts on the press, the left button going down or a touch beginning does, and the release does not.

#include <QPushButton>

#include "platform/toolkit/control_observer.h"

class QTouchEvent;

namespace pad {

class CommandButton;
class EventGate;

class CommandButtonView : public QPushButton, private ControlObserver {
    Q_OBJECT
public:
    CommandButtonView(CommandButton& model, EventGate& events, QWidget* parent);
    ~CommandButtonView() override;

    const CommandButton& model() const { return m_model; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void modelChanged() override;
    // One press of a button that acts on the press: the handler, then the sunken look.
    void actOnPress();
    // Touch points that went down in this event, for a button that acts on the press.
    bool touchEvent(QTouchEvent* event);

    CommandButton& m_model;
    EventGate& m_events;
    // A press of the left button (or a touch) that this view has acted on and whose release it swallows.
    bool m_heldByPointer = false;
    bool m_heldByTouch = false;
    // Whether a screen reader last heard the button as on.
    bool m_wasOn = false;
};

}  // namespace pad
