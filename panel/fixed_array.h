// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A member array of the form: a fixed size, lower bound 0, and an index outside the bounds is an error.

#include <array>
#include <cstddef>

#include "platform/toolkit/toolkit_error.h"

namespace pad {

template <typename T, std::size_t N>
class FixedArray {
public:
    T& operator()(int index) { return m_items[checked(index)]; }
    const T& operator()(int index) const { return m_items[checked(index)]; }
    static constexpr int size() { return static_cast<int>(N); }
    void fill(const T& value) { m_items.fill(value); }

private:
    static std::size_t checked(int index)
    {
        if (index < 0 || index >= static_cast<int>(N))
            throw ToolkitError("Subscript out of range");
        return static_cast<std::size_t>(index);
    }
    std::array<T, N> m_items{};
};

}  // namespace pad
