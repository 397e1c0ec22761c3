#include "panel/form1.h"

#include <array>

#include "platform/toolkit/program_services.h"
#include "platform/toolkit/toolkit_error.h"

namespace pad {

Form1::Form1(AudioEngine& engine, ProgramServices& program)
#define PAD_PLAYER_ON_VOICE(name, voice, role) name(engine, voice),
#define PAD_NOT_A_PLAYER(...)
    : PAD_FORM1_CONTROLS(PAD_NOT_A_PLAYER, PAD_NOT_A_PLAYER, PAD_PLAYER_ON_VOICE)
#undef PAD_PLAYER_ON_VOICE
#undef PAD_NOT_A_PLAYER
      CommonDialog1(program.fileChooser()),
      m_program(program)
{
    buildFromStoredLayout();
    wireEvents();
}

Form1::~Form1() = default;

namespace {
template <typename T, std::size_t N>
T& pick(const std::array<T*, N>& items, int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        throw ToolkitError("Subscript out of range");
    return *items[static_cast<std::size_t>(index)];
}
}  // namespace

CommandButton& Form1::padButton(int index)
{
    return pick(std::array<CommandButton*, 16>{&Command1, &Command2, &Command3, &Command4, &Command5, &Command6, &Command7, &Command8, &Command9, &Command10, &Command11, &Command12, &Command13, &Command14, &Command15, &Command16}, index);
}

CheckBox& Form1::loopCheckBox(int index)
{
    return pick(std::array<CheckBox*, 16>{&Check1, &Check2, &Check3, &Check4, &Check5, &Check6, &Check7, &Check8, &Check9, &Check10, &Check11, &Check12, &Check13, &Check14, &Check15, &Check16}, index);
}

MediaPlayer& Form1::player(int number)
{
#define PAD_PLAYER_ADDRESS(name, ...) &name,
#define PAD_NOT_A_PLAYER(...)
    const std::array<MediaPlayer*, 18> players{PAD_FORM1_CONTROLS(PAD_NOT_A_PLAYER, PAD_NOT_A_PLAYER, PAD_PLAYER_ADDRESS)};
#undef PAD_PLAYER_ADDRESS
#undef PAD_NOT_A_PLAYER
    return pick(players, number - 1);
}

// Background pads play through players 1 and 2, pads 1..16 through players 3..18.
MediaPlayer& Form1::padPlayer(int index)
{
    if (index < 0 || index > 15)
        throw ToolkitError("Subscript out of range");
    return player(index + 3);
}

CommandButton& Form1::backgroundButton(int index)
{
    return pick(std::array<CommandButton*, 2>{&bCommand1, &bCommand2}, index);
}

MediaPlayer& Form1::backgroundPlayer(int index)
{
    if (index < 0 || index > 1)
        throw ToolkitError("Subscript out of range");
    return player(index + 1);
}

}  // namespace pad
