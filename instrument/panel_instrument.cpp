#include "instrument/panel_instrument.h"

#include "instrument/pad_keys.h"
#include "instrument/pad_notes.h"
#include "panel/form1.h"
#include "platform/toolkit/program_services.h"

namespace pad {

PanelInstrument::PanelInstrument(Form1& form, ProgramServices& program)
    : m_form(form), m_program(program), m_grid(form)
{
}

void PanelInstrument::nameKeys(const std::function<std::string(int keycode)>& capOf)
{
    for (int row = 0; row < PadGrid::Rows; ++row) {
        for (int column = 0; column < PadGrid::Columns; ++column) {
            const PadKey& key = PadKeys[row][column];
            std::string cap = capOf ? capOf(key.keycode) : std::string();
            if (cap.empty())
                cap = key.usCap;
            const GridPlace place{row, column};
            m_form.padButton(m_grid.padAt(place))
                .setToolTipText("Key " + cap + ", MIDI note " + std::to_string(noteOf(place)));
        }
    }
}

bool PanelInstrument::takesKey(const KeyPress& key) const
{
    return !key.withCommandModifier && placeOfKey(key.keycode).has_value();
}

void PanelInstrument::keyPressed(const KeyPress& key)
{
    if (key.autoRepeat || !takesKey(key))
        return;
    play(*placeOfKey(key.keycode), 127);
}

void PanelInstrument::noteOn(int note, int velocity)
{
    if (const auto place = placeOfNote(note))
        play(*place, velocity);
}

void PanelInstrument::play(GridPlace place, int velocity)
{
    // The velocity is the player's for this one click only: a later click on the panel plays the pad as set.
    const int pad = m_grid.padAt(place);
    MediaPlayer& player = m_form.padPlayer(pad);
    player.setStartVelocity(velocity);
    m_form.padButton(pad).click();
    player.setStartVelocity(127);
}

std::optional<PanelInstrument::SampleSlot> PanelInstrument::slotOf(const Control& target) const
{
    for (int i = 0; i < PadGrid::Rows * PadGrid::Columns; ++i)
        if (&target == &m_form.padButton(i) || &target == &m_form.Command21(i))
            return SampleSlot{false, i};
    for (int i = 0; i < 2; ++i)
        if (&target == &m_form.backgroundButton(i) || &target == &m_form.Command22(i))
            return SampleSlot{true, i};
    return std::nullopt;
}

bool PanelInstrument::takesDrop(const Control* target, const std::vector<std::string>& paths) const
{
    return target && paths.size() == 1 && slotOf(*target).has_value() && m_program.fileExists(paths.front());
}

void PanelInstrument::dropped(const Control& target, const std::string& path)
{
    const auto slot = slotOf(target);
    if (!slot || !m_program.fileExists(path))
        return;
    if (slot->background)
        m_form.BackgroundSample(slot->index) = path;
    else
        m_form.PadSample(slot->index) = path;
}

}  // namespace pad
