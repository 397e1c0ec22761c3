// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/check_box_view.h"

#include <QPainter>

#include "platform/qt/qt_look.h"
#include "platform/toolkit/check_box.h"
#include "platform/toolkit/event_gate.h"

namespace pad {

// Mirrors a check box model into a Qt widget and carries clicks back to it. The constructor
// registers the view as the model's observer and copies the state once; after that modelChanged
// copies everything again on each notification. The destructor unregisters, so the model keeps no
// pointer to a dead view.
CheckBoxView::CheckBoxView(CheckBox& model, EventGate& events, QWidget* parent) : QCheckBox(parent), m_model(model)
{
    setObjectName(QString::fromStdString(model.Name()));
    setTristate(true);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QCheckBox::clicked, this, [&model, &events] { events.dispatch([&model] { model.click(); }); });
    m_model.setObserver(this);
    modelChanged();
}

CheckBoxView::~CheckBoxView()
{
    m_model.setObserver(nullptr);
}

void CheckBoxView::modelChanged()
{
    setGeometry(toPixels(m_model));
    setToolTip(QString::fromStdString(m_model.ToolTipText()));
    setText(QString::fromStdString(m_model.Caption()));
    setFont(toQFont(m_model.Font()));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, toQColor(m_model.ForeColor(), QPalette()));
    setPalette(colours);
    const std::int16_t value = m_model.Value();
    // Any value other than Checked or Grayed shows as unchecked. Setting the state from code emits
    // no clicked signal, so this does not loop back into the model.
    setCheckState(value == CheckBox::Checked  ? Qt::Checked
                  : value == CheckBox::Grayed ? Qt::PartiallyChecked
                                              : Qt::Unchecked);
    setVisible(m_model.Visible());
    update();
}

void CheckBoxView::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class opens its own, as a widget takes
        // one active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(m_model.BackColor(), QPalette()));
    }
    QCheckBox::paintEvent(event);
}

}  // namespace pad
