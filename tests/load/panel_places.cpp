#include "tests/load/panel_places.h"

#include <gtest/gtest.h>

#include <string>

#include "panel/stored_layout.h"

namespace pad::test {

namespace {

constexpr double TwipsPerPixel = 15.0;

const StoredControl* find(std::string_view name, int index)
{
    for (const StoredControl& control : storedControls())
        if (control.name == name && control.index == index)
            return &control;
    ADD_FAILURE() << "the stored layout has no " << name << " (" << index << ")";
    return nullptr;
}

Point at(double xTwips, double yTwips)
{
    return {static_cast<int>(xTwips / TwipsPerPixel), static_cast<int>(yTwips / TwipsPerPixel)};
}

}  // namespace

Point centreOf(std::string_view name, int index)
{
    const StoredControl* c = find(name, index);
    return c ? at(c->left + c->width / 2, c->top + c->height / 2) : Point{};
}

Point alongSlider(std::string_view name, double fraction)
{
    const StoredControl* c = find(name, -1);
    // The thumb's travel leaves a little room at each end of the control.
    const double margin = 150;
    return c ? at(c->left + c->width / 2, c->top + margin + fraction * (c->height - 2 * margin)) : Point{};
}

Point padButton(int n)
{
    // The option button covers the lower left corner and the loop box the upper right; the middle is the pad's.
    return centreOf("Command" + std::to_string(n));
}

}  // namespace pad::test
