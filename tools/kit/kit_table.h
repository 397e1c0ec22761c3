// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The default kit: eighteen sounds at 120 BPM in A minor (one bar = 2 s = 88200 frames), 44100 Hz stereo MP3.
// Pads 1..4 are the drum hits the demo plays; the loops are whole bars and follow one four-bar progression
// (Am7 | Fmaj7 | Cmaj7 | G6), so that pads and background loops started together play as one piece.
//
//   file     what                                          length     loop
//   S1       kick, tuned to A                              0.6 s      no
//   S2       snare                                         0.45 s     no
//   S3       hand clap in a small room                     0.8 s      no
//   S4       open hi-hat                                   0.6 s      no
//   S5       low tom (A2)                                  0.8 s      no
//   S6       sub-bass hit (A1)                             1.2 s      no
//   S7       Am9 chord stab with ping-pong echo            1.9 s      no
//   S8       impact: sub drop, noise burst, hall           2.0 s      no
//   S9       laser zap                                     0.5 s      no
//   S10      noise riser over a rising A                   1.5 s      no
//   S11      break beat                                    1 bar      yes
//   S12      bass line                                     4 bars     yes
//   S13      plucked arpeggio with echo                    4 bars     yes
//   S14      off-beat organ stabs                          4 bars     yes
//   S15      percussion: shaker, rim, toms                 1 bar      yes
//   S16      lead hook                                     4 bars     yes
//   B1       chord bed, pumping on the beat                4 bars     yes
//   B2       four-on-the-floor beat                        2 bars     yes
//
// Every sound's first beat is 1.5 ms into its file. One-shots end on a fade to exact zero; loops are rendered in
// their steady state, so that the tails of echoes and reverbs from the loop's end sound in its start and the last
// frame flows into the first.

#include <array>
#include <cstddef>

#include "tools/kit/stereo_buffer.h"

namespace pad::kit {

struct KitSound {
    const char* name;  // the file is name + ".mp3"
    const char* what;
    bool loop;
    double length;  // bars for a loop, seconds for a one-shot
    double peakDb;  // level of the loudest decoded sample, chosen so that all eighteen sit together
    StereoBuffer (*render)(const KitSound& sound);

    std::size_t frames() const;
};

const std::array<KitSound, 18>& kitSounds();

}  // namespace pad::kit
