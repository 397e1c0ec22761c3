// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up sequence (the Load event of Form1): the pad bank's defaults, the sample pickers' captions, the
// volume bars and the selection of pad 1 without an error trap; then the window, the players and the pan lamps,
// where every single step that fails is dropped and the next one runs.
#include <string>

#include "panel/form1.h"
#include "panel/ignore_failure.h"
#include "platform/toolkit/program_services.h"

namespace pad {

void Form1::Form_Load()
{
    // The sample paths are the application folder directly followed by the file name; on this desktop the
    // separator that joins them is "/". The folder is asked anew for each path, and nothing is removed from it.
    for (std::int16_t i = 0; i <= 15; ++i) {
        const std::int16_t n = add16(i, 1);
        Command21(i).setFontSize(6);
        Command21(i).setCaption(std::to_string(n));
        PadSample(i) = m_program.appPath() + "/S" + std::to_string(n) + ".mp3";
        PadVolume(i) = 50;
        placeVolumeBar(i);
    }
    // Raises the Click of Option1 with index 0, which moves the pan marker to pad 1's balance.
    Option1(0).setValue(true);
    BackgroundSample(0) = m_program.appPath() + "/B1.mp3";
    BackgroundSample(1) = m_program.appPath() + "/B2.mp3";

    fitAndShow();
    for (int number = 1; number <= 18; ++number)
        ignoreFailure([&] { player(number).setVisible(false); });
    for (std::int16_t i = 0; i <= 15; ++i)
        ignoreFailure([&] { fillPanLampLeft(i); });
    for (std::int16_t i = 0; i <= 15; ++i) {
        ignoreFailure([&] { placePanLampLeft(i); });
        ignoreFailure([&] { placePanLampTop(i); });
    }
}

}  // namespace pad
