// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scalar types of the 32-bit program whose records the platform functions exchange: every one keeps its
// 32-bit (or 16-bit) width on this 64-bit machine, so that the records keep their published sizes.

#include <cstdint>

namespace pad {

using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using WORD = std::uint16_t;
using CHAR = char;

// An address as a 32-bit program holds it: a value in the private address space of the global-memory blocks
// (platform/api/global_memory.h), resolved by this layer wherever a record or an argument carries one. 0 is no address.
using Address32 = std::uint32_t;

}  // namespace pad
