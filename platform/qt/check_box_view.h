// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check box on the panel, over the model's back colour. Qt never toggles it by itself: a click goes through the
// event gate to the model, and the box shows what the model then holds (greyed for Value 2).

#include <QCheckBox>

#include "platform/toolkit/control_observer.h"

namespace pad {

class CheckBox;
class EventGate;

class CheckBoxView : public QCheckBox, private ControlObserver {
    Q_OBJECT
public:
    CheckBoxView(CheckBox& model, EventGate& events, QWidget* parent);
    ~CheckBoxView() override;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;

private:
    void modelChanged() override;

    CheckBox& m_model;
};

}  // namespace pad
