// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/command_button_view.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTouchEvent>

#include "platform/qt/qt_look.h"
#include "platform/toolkit/command_button.h"
#include "platform/toolkit/event_gate.h"

namespace pad {

CommandButtonView::CommandButtonView(CommandButton& model, EventGate& events, QWidget* parent)
    : QPushButton(parent),
      m_model(model),
      m_events(events)
{
    setObjectName(QString::fromStdString(model.Name()) +
                  (model.Index() >= 0 ? QString("(%1)").arg(model.Index()) : QString()));
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, [&model, &events] { events.dispatch([&model] { model.click(); }); });
    m_model.setObserver(this);
    modelChanged();
}

CommandButtonView::~CommandButtonView()
{
    m_model.setObserver(nullptr);
}

void CommandButtonView::modelChanged()
{
    setGeometry(toPixels(m_model));
    setToolTip(QString::fromStdString(m_model.ToolTipText()));
    setText(QString::fromStdString(m_model.Caption()));
    setFont(toQFont(m_model.Font()));
    setVisible(m_model.Visible());
    // Touches reach a button that acts on the press as touches, one toggle per finger; others get Qt's mouse
    // events made from the first touch.
    setAttribute(Qt::WA_AcceptTouchEvents, m_model.actsOnPress());
    // A screen reader hears a pad start and stop; reading the state is cheap, so only a change is told.
    if (m_model.isOn() != m_wasOn) {
        m_wasOn = m_model.isOn();
        if (QAccessible::isActive()) {
            QAccessible::State changed;
            changed.checked = true;
            QAccessibleStateChangeEvent event(this, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
    update();
}

void CommandButtonView::actOnPress()
{
    // The handler before the sunken edge, and that edge painted later with the handler's colour: QPushButton
    // repaints and flushes the whole window synchronously on a press, which would delay the sound.
    CommandButton& model = m_model;
    m_events.dispatch([&model] { model.click(); });
    setDown(true);
}

void CommandButtonView::mousePressEvent(QMouseEvent* event)
{
    if (!m_model.actsOnPress() || event->button() != Qt::LeftButton || !hitButton(event->position().toPoint())) {
        QPushButton::mousePressEvent(event);
        return;
    }
    event->accept();
    m_heldByPointer = true;
    actOnPress();
}

// A second press soon after the first comes as a double click: it is a press like any other.
void CommandButtonView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_model.actsOnPress())
        mousePressEvent(event);
    else
        QPushButton::mouseDoubleClickEvent(event);
}

void CommandButtonView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_heldByPointer || event->button() != Qt::LeftButton) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    m_heldByPointer = false;
    if (!m_heldByTouch)
        setDown(false);
}

bool CommandButtonView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (m_model.actsOnPress())
            return touchEvent(static_cast<QTouchEvent*>(event));
        break;
    default: break;
    }
    return QPushButton::event(event);
}

bool CommandButtonView::touchEvent(QTouchEvent* event)
{
    event->accept();
    for (const QEventPoint& point : event->points())
        if (point.state() == QEventPoint::Pressed)
            actOnPress();
    m_heldByTouch = event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate;
    if (!m_heldByTouch && !m_heldByPointer)
        setDown(false);
    return true;
}

void CommandButtonView::paintEvent(QPaintEvent* event)
{
    if (m_model.Style() != ButtonStyle::Graphical) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect box = rect();
    painter.fillRect(box, toQColor(m_model.BackColor(), palette()));

    // A two-pixel bevel: light above and left, dark below and right; swapped while pressed.
    const bool down = isDown();
    const QColor light = palette().color(QPalette::Light);
    const QColor mid = palette().color(QPalette::Mid);
    const QColor dark = palette().color(QPalette::Shadow);
    const QColor topLeft = down ? dark : light;
    const QColor bottomRight = down ? light : dark;
    painter.setPen(topLeft);
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
    if (box.width() > 4 && box.height() > 4) {
        painter.setPen(mid);
        const QRect inner = box.adjusted(1, 1, -1, -1);
        if (down) {
            painter.drawLine(inner.topLeft(), inner.topRight());
            painter.drawLine(inner.topLeft(), inner.bottomLeft());
        } else {
            painter.drawLine(inner.bottomLeft(), inner.bottomRight());
            painter.drawLine(inner.topRight(), inner.bottomRight());
        }
    }
    if (!text().isEmpty()) {
        painter.setPen(toQColor(m_model.ForeColor(), palette()));
        painter.setFont(font());
        painter.drawText(box.translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, text());
    }
}

}  // namespace pad
