// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recording state lives in the caption of the rec button and nowhere else; every test of it compares the
// caption exactly with one of these.

namespace pad::recording {

inline constexpr const char* Idle = "";
inline constexpr const char* Recording = "REC";
inline constexpr const char* WaitNotice = " Wait! Saving...";

}  // namespace pad::recording
