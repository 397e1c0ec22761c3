#pragma once
// A push button on the panel. Standard style is an ordinary Qt button; graphical style paints the model's back
// colour with a raised (or, while pressed, sunken) edge. A click reaches the model through the event gate.

#include <QPushButton>

#include "platform/toolkit/control_observer.h"

namespace pad {

class CommandButton;
class EventGate;

class CommandButtonView : public QPushButton, private ControlObserver {
    Q_OBJECT
public:
    CommandButtonView(CommandButton& model, EventGate& events, QWidget* parent);
    ~CommandButtonView() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void modelChanged() override;

    CommandButton& m_model;
};

}  // namespace pad
