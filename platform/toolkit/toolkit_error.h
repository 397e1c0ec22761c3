// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error a failing toolkit operation raises in its caller.

#include <stdexcept>
#include <string>

namespace pad {

class ToolkitError : public std::runtime_error {
public:
    explicit ToolkitError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace pad
