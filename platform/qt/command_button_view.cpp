#include "platform/qt/command_button_view.h"

#include <QPainter>
#include <QStyleOptionButton>

#include "platform/qt/qt_look.h"
#include "platform/toolkit/command_button.h"
#include "platform/toolkit/event_gate.h"

namespace pad {

CommandButtonView::CommandButtonView(CommandButton& model, EventGate& events, QWidget* parent)
    : QPushButton(parent), m_model(model)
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
    update();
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
