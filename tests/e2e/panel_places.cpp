#include "tests/e2e/panel_places.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "panel/stored_layout.h"

namespace pad::test {

namespace {

int pixels(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }

}  // namespace

QRect controlBox(std::string_view name, int index)
{
    for (const StoredControl& control : storedControls()) {
        if (control.name != name || control.index != index)
            continue;
        const int x = pixels(control.left);
        const int y = pixels(control.top);
        return QRect(x, y, pixels(double(control.left) + control.width) - x,
                     pixels(double(control.top) + control.height) - y);
    }
    throw std::invalid_argument("no control " + std::string(name) + "(" + std::to_string(index) + ") in the layout");
}

std::vector<QRect> storedControlBoxes()
{
    std::vector<QRect> boxes;
    for (const StoredControl& control : storedControls()) {
        if (control.kind == StoredControl::Kind::Line) {
            const QPoint a(pixels(control.x1), pixels(control.y1));
            const QPoint b(pixels(control.x2), pixels(control.y2));
            boxes.push_back(QRect(a, b).normalized());
        } else {
            const int x = pixels(control.left);
            const int y = pixels(control.top);
            boxes.emplace_back(x, y, pixels(double(control.left) + control.width) - x,
                               pixels(double(control.top) + control.height) - y);
        }
    }
    return boxes;
}

QPoint controlCentre(std::string_view name, int index)
{
    return controlBox(name, index).center();
}

QPoint padCentre(int n)
{
    return controlCentre("Command" + std::to_string(n));
}

QRect loopBox(int n)
{
    return controlBox("Check" + std::to_string(n));
}

}  // namespace pad::test
