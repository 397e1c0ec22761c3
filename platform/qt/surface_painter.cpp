// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/surface_painter.h"

#include <QPainter>
#include <QPalette>

#include "platform/qt/qt_look.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/line.h"
#include "platform/toolkit/shape.h"
#include "platform/toolkit/twips.h"

namespace pad {

namespace {

// Draws a label, line or shape straight through the caller's painter. paintOnSurface skips a
// hidden control, then picks the helper by the control's dynamic type; the helpers turn twips into
// pixels and resolve colours against the palette. The pen and brush set for a line or shape stay
// on the painter, so each helper sets the pen it needs before drawing.
void paintLabel(QPainter& painter, const Label& label, const QPalette& palette)
{
    const QRectF box = toPixelsF(label);
    if (label.BackStyle() == Label::Opaque)
        painter.fillRect(box, toQColor(label.BackColor(), palette));
    // An empty caption still leaves the opaque background, which is already filled.
    if (label.Caption().empty())
        return;
    // Without the save and restore, this label's clip would cut off controls painted later.
    painter.save();
    painter.setClipRect(box);
    painter.setFont(toQFont(label.Font()));
    painter.setPen(toQColor(label.ForeColor(), palette));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(label.Caption()));
    painter.restore();
}

void paintLine(QPainter& painter, const Line& line, const QPalette& palette)
{
    QPen pen(toQColor(line.BorderColor(), palette));
    pen.setWidth(line.BorderWidth());
    // A flat cap stops at the end points; Qt's default square cap would run half the pen's width
    // past them.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(
        QLineF(twipsToPixels(line.X1()), twipsToPixels(line.Y1()), twipsToPixels(line.X2()), twipsToPixels(line.Y2())));
}

void paintShape(QPainter& painter, const Shape& shape, const QPalette& palette)
{
    const QRectF box = toPixelsF(shape);
    if (shape.BackStyle() == Shape::Opaque)
        painter.fillRect(box, toQColor(shape.BackColor(), palette));
    if (shape.FillStyle() == Shape::FillSolid)
        painter.fillRect(box, toQColor(shape.FillColor(), palette));
    // The border lies inside the box, as the toolkit draws it.
    painter.setPen(QPen(toQColor(shape.BorderColor(), palette), 0));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's size, so a box 100 wide is
    // drawn as 99.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

}  // namespace

void paintOnSurface(QPainter& painter, const Control& control, const QPalette& palette)
{
    if (!control.Visible())
        return;
    if (const auto* label = dynamic_cast<const Label*>(&control))
        paintLabel(painter, *label, palette);
    else if (const auto* line = dynamic_cast<const Line*>(&control))
        paintLine(painter, *line, palette);
    else if (const auto* shape = dynamic_cast<const Shape*>(&control))
        paintShape(painter, *shape, palette);
}

}  // namespace pad
