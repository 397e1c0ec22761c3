// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One step of the part of start-up where errors are ignored: a step that fails is dropped and the next one runs.

#include <exception>

namespace pad {

template <typename Step>
void ignoreFailure(Step&& step) noexcept
{
    try {
        step();
    } catch (const std::exception&) {
        // Dropped on purpose: the failed step leaves its target as it was.
    }
}

}  // namespace pad
