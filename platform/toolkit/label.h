// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A label: text drawn on the window's surface, over the picture and under every windowed control. An opaque
// label paints its back colour first.

#include <cstdint>
#include <string>

#include "platform/toolkit/box_control.h"

namespace pad {

class Label : public BoxControl {
public:
    static constexpr std::int16_t Transparent = 0;
    static constexpr std::int16_t Opaque = 1;

    const std::string& Caption() const { return m_caption; }
    void setCaption(const std::string& caption);

    std::int16_t BackStyle() const { return m_backStyle; }
    void setBackStyle(std::int16_t style);

private:
    std::string m_caption;
    std::int16_t m_backStyle = Opaque;
};

}  // namespace pad
