// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/form1.h"

#include <array>
#include <stdexcept>

#include "platform/toolkit/program_services.h"
#include "platform/toolkit/toolkit_error.h"

namespace pad {

// Builds the form in a fixed order, then answers which button, check box or player belongs to an
// index. The constructor must run collectFamilies before wireEvents, because wireEvents calls
// padButton, which follows the pointers collected there. The lookups end in pick, which turns an
// index outside its table into a ToolkitError. Players are numbered from 1, pads and background
// pads from 0.
Form1::Form1(AudioEngine& engine, ProgramServices& program)
#define PAD_PLAYER_ON_VOICE(name, voice, role) name(engine, voice),
#define PAD_NOT_A_PLAYER(...)
    : PAD_FORM1_CONTROLS(PAD_NOT_A_PLAYER, PAD_NOT_A_PLAYER, PAD_PLAYER_ON_VOICE)
#undef PAD_PLAYER_ON_VOICE
#undef PAD_NOT_A_PLAYER
          CommonDialog1(program.fileChooser()),
      m_program(program),
      m_timing(engine)
{
    collectFamilies();
    buildFromStoredLayout();
    nameForScreenReaders();
    wireEvents();
    BlinkTimer.setName("BlinkTimer");
    BlinkTimer.setInterval(BlinkInterval);
    BlinkTimer.setEnabled(false);
    BlinkTimer.onTimer = [this] { BlinkTimer_Timer(); };
}

Form1::~Form1() = default;

namespace {
template <typename T, std::size_t N>
T& pick(const std::array<T*, N>& items, int index)
{
    // Compared as a signed int before the cast, so -1 is refused instead of becoming a huge
    // std::size_t.
    if (index < 0 || index >= static_cast<int>(N))
        throw ToolkitError("Subscript out of range");
    return *items[static_cast<std::size_t>(index)];
}
}  // namespace

// Fills each family in the order of the control list, so that order decides which button is pad 0.
// One member too many makes at() throw std::out_of_range; one too few fails the count check at the
// end, so no null pointer is left for pick to follow.
void Form1::collectFamilies()
{
    std::size_t pads = 0, loopBoxes = 0, backgroundPads = 0;
#define PAD_FAMILY_pad(member) m_padButtons.at(pads++) = &member;
#define PAD_FAMILY_loopBox(member) m_loopCheckBoxes.at(loopBoxes++) = &member;
#define PAD_FAMILY_backgroundPad(member) m_backgroundButtons.at(backgroundPads++) = &member;
#define PAD_FAMILY_none(member)
#define PAD_FAMILY_OF(kind, member, family, ...) PAD_FAMILY_##family(member)
#define PAD_NO_FAMILY(...)
    PAD_FORM1_CONTROLS(PAD_FAMILY_OF, PAD_NO_FAMILY, PAD_NO_FAMILY)
#undef PAD_FAMILY_pad
#undef PAD_FAMILY_loopBox
#undef PAD_FAMILY_backgroundPad
#undef PAD_FAMILY_none
#undef PAD_FAMILY_OF
#undef PAD_NO_FAMILY
    if (pads != m_padButtons.size() || loopBoxes != m_loopCheckBoxes.size() ||
        backgroundPads != m_backgroundButtons.size())
        throw std::logic_error("the control list lacks a pad, a loop box or a background pad");
}

CommandButton& Form1::padButton(int index)
{
    return pick(m_padButtons, index);
}

CheckBox& Form1::loopCheckBox(int index)
{
    return pick(m_loopCheckBoxes, index);
}

MediaPlayer& Form1::player(int number)
{
#define PAD_PLAYER_ADDRESS(name, ...) &name,
#define PAD_NOT_A_PLAYER(...)
    const std::array<MediaPlayer*, 18> players{
        PAD_FORM1_CONTROLS(PAD_NOT_A_PLAYER, PAD_NOT_A_PLAYER, PAD_PLAYER_ADDRESS)};
#undef PAD_PLAYER_ADDRESS
#undef PAD_NOT_A_PLAYER
    return pick(players, number - 1);
}

// Background pads play through players 1 and 2, pads 1..16 through players 3..18.
MediaPlayer& Form1::padPlayer(int index)
{
    // Needed besides the check in pick: index -1 would become player 2, a background player, which
    // pick accepts.
    if (index < 0 || index > 15)
        throw ToolkitError("Subscript out of range");
    return player(index + 3);
}

CommandButton& Form1::backgroundButton(int index)
{
    return pick(m_backgroundButtons, index);
}

MediaPlayer& Form1::backgroundPlayer(int index)
{
    // Index 2 would otherwise reach player 3, which belongs to pad 0.
    if (index < 0 || index > 1)
        throw ToolkitError("Subscript out of range");
    return player(index + 1);
}

}  // namespace pad
