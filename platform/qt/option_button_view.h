// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An option button on the panel, over the model's back colour. The model's group decides which one is selected:
// Qt neither toggles nor excludes by itself, and a click goes through the event gate.

#include <QRadioButton>

#include "platform/toolkit/control_observer.h"

namespace pad {

class EventGate;
class OptionButton;

class OptionButtonView : public QRadioButton, private ControlObserver {
    Q_OBJECT
public:
    OptionButtonView(OptionButton& model, EventGate& events, QWidget* parent);
    ~OptionButtonView() override;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    void modelChanged() override;

    OptionButton& m_model;
};

}  // namespace pad
