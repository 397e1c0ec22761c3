// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "set" command that gives the capture device its format.

#include <cstdint>
#include <string>

namespace pad {

// "set capture alignment A bitspersample B samplespersec S channels C bytespersec R": the alignment is
// BitRate × Channels ÷ 8 rounded to the nearest integer (a half to the even one), the byte rate
// SamplesPerSeconds × alignment. Integers in plain decimal; the floats in the shortest plain decimal that reads
// back as the same value, so whole ones carry no point. An alignment or byte rate outside 32 bits is an error
// (ToolkitError "Overflow"), as every overflow of the program's integers is.
std::string captureSetCommand(float BitRate, float Channels, std::int32_t SamplesPerSeconds);

}  // namespace pad
