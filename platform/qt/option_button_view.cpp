// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/option_button_view.h"

#include <QPainter>

#include "platform/qt/qt_look.h"
#include "platform/toolkit/event_gate.h"
#include "platform/toolkit/option_button.h"

namespace pad {

// Shows one option button of a model group and passes clicks to the model. The constructor
// registers the view as observer and takes a first copy of the state, and modelChanged repeats
// that copy on each notification. The destructor unregisters before the view is gone.
OptionButtonView::OptionButtonView(OptionButton& model, EventGate& events, QWidget* parent)
    : QRadioButton(parent),
      m_model(model)
{
    setObjectName(QString("%1(%2)").arg(QString::fromStdString(model.Name())).arg(model.Index()));
    // With auto-exclusion on, Qt would uncheck sibling buttons itself and ignore setChecked(false)
    // on the selected one, so modelChanged could not clear it.
    setAutoExclusive(false);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QRadioButton::clicked, this, [&model, &events] { events.dispatch([&model] { model.click(); }); });
    m_model.setObserver(this);
    modelChanged();
}

OptionButtonView::~OptionButtonView()
{
    m_model.setObserver(nullptr);
}

void OptionButtonView::modelChanged()
{
    setGeometry(toPixels(m_model));
    setToolTip(QString::fromStdString(m_model.ToolTipText()));
    setText(QString::fromStdString(m_model.Caption()));
    setFont(toQFont(m_model.Font()));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, toQColor(m_model.ForeColor(), QPalette()));
    setPalette(colours);
    // Emits toggled but not clicked, so following the model does not trigger another click on it.
    setChecked(m_model.Value());
    setVisible(m_model.Visible());
    update();
}

void OptionButtonView::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(m_model.BackColor(), QPalette()));
    }
    QRadioButton::paintEvent(event);
}

}  // namespace pad
