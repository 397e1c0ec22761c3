// SPDX-License-Identifier: GPL-3.0-or-later
// Signed 16-bit arithmetic of the form: every sum, product and rounding is computed exactly in a wider type and
// checked, so that an overflow is reported as an error rather than wrapping around.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "panel/form1.h"

namespace pad {

namespace {

std::int16_t checked(long long value)
{
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw std::overflow_error("Overflow");
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::int16_t Form1::add16(int a, int b)
{
    return checked(static_cast<long long>(a) + b);
}

std::int16_t Form1::sub16(int a, int b)
{
    return checked(static_cast<long long>(a) - b);
}

std::int16_t Form1::mul16(int a, int b)
{
    return checked(static_cast<long long>(a) * b);
}

std::int16_t Form1::abs16(int a)
{
    return checked(std::llabs(static_cast<long long>(a)));
}

std::int16_t Form1::narrow16(std::int32_t a)
{
    return checked(a);
}

// Ties go to the even neighbour whatever the floating-point environment's rounding mode is.
std::int16_t Form1::round16(double value)
{
    if (!std::isfinite(value) || value < -32768.5 || value > 32767.5)
        throw std::overflow_error("Overflow");
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        rounded = below + 1.0;
    return checked(static_cast<long long>(rounded));
}

}  // namespace pad
