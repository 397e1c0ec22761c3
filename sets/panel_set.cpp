// SPDX-License-Identifier: GPL-3.0-or-later
#include "sets/panel_set.h"

#include <filesystem>
#include <system_error>

#include "instrument/pad_notes.h"
#include "panel/form1.h"
#include "platform/mci/record_source.h"

namespace pad {

namespace {

// A path as the set must hold it: absolute, since a set's relative paths start from the set's folder.
std::string absolutePath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code failure;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    return failure ? path : absolute.lexically_normal().string();
}

int selectedOption(Form1& form)
{
    for (int i = 0; i < 16; ++i)
        if (form.padSelector(i).Value())
            return i;
    return 0;
}

// Presses the button until the value reaches the target, as a player would; each press moves it one step, and a
// press that moves nothing ends the presses.
template <class Read>
void pressUntil(CommandButton& up, CommandButton& down, Read read, int target)
{
    for (int presses = 0; presses < 256 && read() != target; ++presses) {
        const int before = read();
        (read() < target ? up : down).click();
        if (read() == before)
            return;
    }
}

}  // namespace

PadSet setOfPanel(Form1& form, const PadNotes& notes)
{
    PadSet set;
    for (int i = 0; i < 16; ++i) {
        set.pads[i] = SetPad{absolutePath(form.PadSample(i)), form.PadVolume(i), form.PadBalance(i),
                             form.loopCheckBox(i).Value() == CheckBox::Checked};
    }
    for (int i = 0; i < 2; ++i)
        set.background[i] = absolutePath(form.BackgroundSample(i));
    set.recordPadMix = form.recordSourceChoice() == RecordSource::PadMix;
    set.notes = notes.all();
    return set;
}

void applySet(Form1& form, PadNotes& notes, const PadSet& set)
{
    const int selected = selectedOption(form);
    for (int i = 0; i < 16; ++i) {
        const SetPad& pad = set.pads[i];
        // What the sample pickers keep: the pad's player reads it at the pad's next start.
        form.PadSample(i) = pad.sample;
        form.loopCheckBox(i).setValue(pad.loop ? CheckBox::Checked : CheckBox::Unchecked);
        if (form.PadVolume(i) == pad.volume && form.PadBalance(i) == pad.balance)
            continue;
        // The mix controls edit the selected pad: select it, then "^"/"v" and "<"/">".
        form.padSelector(i).setValue(true);
        pressUntil(
            form.volumeUpButton(), form.volumeDownButton(), [&] { return int{form.PadVolume(i)}; }, pad.volume);
        pressUntil(
            form.balanceRightButton(), form.balanceLeftButton(), [&] { return int{form.PadBalance(i)}; }, pad.balance);
    }
    for (int i = 0; i < 2; ++i)
        form.BackgroundSample(i) = set.background[i];
    form.padSelector(selected).setValue(true);
    form.chooseRecordSource(set.recordPadMix ? RecordSource::PadMix : RecordSource::SoundInput);
    if (set.notes)
        notes.setAll(*set.notes);
    else
        notes.reset();
}

}  // namespace pad
