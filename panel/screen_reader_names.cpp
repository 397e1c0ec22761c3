// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader calls each control of the window, in the words the panel prints or the user guide uses.
// Part of the layout: the views read the names from the models, and no handler looks at them. A pad's
// description is its tooltip, which names its key and MIDI note, so that whatever sets those keeps both in step.
#include <string>

#include "panel/form1.h"

namespace pad {

void Form1::nameForScreenReaders()
{
    for (int i = 0; i < 16; ++i) {
        const std::string pad = "pad " + std::to_string(i + 1);
        padButton(i).setAccessibleText("Pad " + std::to_string(i + 1));
        // A pad plays exactly while it is red.
        padButton(i).setOnColour(colour::Red);
        loopCheckBox(i).setAccessibleText("Pad " + std::to_string(i + 1) + " loop",
                                          "Ticked, the pad repeats its sample until it is pressed again");
        padSelector(i).setAccessibleText("Select " + pad, "The pad that the volume and balance controls edit");
        samplePicker(i).setAccessibleText("Sample for " + pad, "Chooses the pad's sound file");
    }
    for (int k = 0; k < 2; ++k) {
        const std::string number = std::to_string(k + 1);
        backgroundButton(k).setAccessibleText("Background pad " + number,
                                              "LOOP #" + number + ": loops its sample until pressed again");
        backgroundButton(k).setOnColour(colour::Red);
        backgroundPicker(k).setAccessibleText("Sample for background pad " + number,
                                              "Chooses the background pad's sound file");
    }
    loopAllButton().setAccessibleText("Loop ALL", "Ticks every pad's loop box");
    loopNoneButton().setAccessibleText("UNDO", "Clears every pad's loop box");
    playAllButton().setAccessibleText("SYN", "Play ALL: starts every stopped pad and stops every playing one");
    volumeUpButton().setAccessibleText("Volume up", "Raises the selected pad's volume by 1");
    volumeDownButton().setAccessibleText("Volume down", "Lowers the selected pad's volume by 1");
    balanceLeftButton().setAccessibleText("Balance left", "Moves the selected pad's balance 10 to the left");
    balanceRightButton().setAccessibleText("Balance right", "Moves the selected pad's balance 10 to the right");
    masterSlider().setAccessibleText("Master volume", "The speaker volume, set when the slider is let go");
    padVolumeSlider().setAccessibleText("Pad volume", "The selected pad's volume in tenths, set when let go");
    recordButton().setAccessibleText(
        "Record", "Records to a WAV file named after the date and time; its menu chooses the sound input or the pads");
    stopButton().setAccessibleText("Stop", "Stops and saves the recording");
    minimiseButton().setAccessibleText("Minimise", "Minimises the window");
    powerButton().setAccessibleText("Power", "I/O: ends the program at once");
}

}  // namespace pad
