// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A control array: elements share one name and are addressed by index 0 .. Count() - 1. An array raises one
// event for all its elements, with the element's index as argument. An index outside the bounds fails.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/toolkit_error.h"

namespace pad {

template <typename T>
class ControlArray {
public:
    ControlArray(std::string name, int count) : m_name(std::move(name))
    {
        for (int i = 0; i < count; ++i) {
            auto element = std::make_unique<T>();
            element->setName(m_name, i);
            if constexpr (requires(T & t) { t.onClick = [] {}; })
                element->onClick = [this, i] {
                    if (onClick)
                        onClick(static_cast<std::int16_t>(i));
                };
            m_elements.push_back(std::move(element));
        }
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& Name() const { return m_name; }
    std::int16_t Count() const { return static_cast<std::int16_t>(m_elements.size()); }
    std::int16_t LBound() const { return 0; }
    std::int16_t UBound() const { return static_cast<std::int16_t>(Count() - 1); }

    T& operator()(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_elements.size()))
            throw ToolkitError("Control array element '" + std::to_string(index) + "' doesn't exist");
        return *m_elements[static_cast<std::size_t>(index)];
    }

    // The array's Click: raised with the clicked element's index.
    std::function<void(std::int16_t)> onClick;

private:
    std::string m_name;
    std::vector<std::unique_ptr<T>> m_elements;
};

}  // namespace pad
