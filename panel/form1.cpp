#include "panel/form1.h"

#include <array>

#include "platform/toolkit/program_services.h"
#include "platform/toolkit/toolkit_error.h"

namespace pad {

Form1::Form1(AudioEngine& engine, ProgramServices& program)
    :       WindowsMediaPlayer1(engine, 0),
      WindowsMediaPlayer2(engine, 1),
      WindowsMediaPlayer3(engine, 2),
      WindowsMediaPlayer4(engine, 3),
      WindowsMediaPlayer5(engine, 4),
      WindowsMediaPlayer6(engine, 5),
      WindowsMediaPlayer7(engine, 6),
      WindowsMediaPlayer8(engine, 7),
      WindowsMediaPlayer9(engine, 8),
      WindowsMediaPlayer10(engine, 9),
      WindowsMediaPlayer11(engine, 10),
      WindowsMediaPlayer12(engine, 11),
      WindowsMediaPlayer13(engine, 12),
      WindowsMediaPlayer14(engine, 13),
      WindowsMediaPlayer15(engine, 14),
      WindowsMediaPlayer16(engine, 15),
      WindowsMediaPlayer17(engine, 16),
      WindowsMediaPlayer18(engine, 17),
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
    return pick(std::array<MediaPlayer*, 18>{&WindowsMediaPlayer1, &WindowsMediaPlayer2, &WindowsMediaPlayer3, &WindowsMediaPlayer4, &WindowsMediaPlayer5, &WindowsMediaPlayer6, &WindowsMediaPlayer7, &WindowsMediaPlayer8, &WindowsMediaPlayer9, &WindowsMediaPlayer10, &WindowsMediaPlayer11, &WindowsMediaPlayer12, &WindowsMediaPlayer13, &WindowsMediaPlayer14, &WindowsMediaPlayer15, &WindowsMediaPlayer16, &WindowsMediaPlayer17, &WindowsMediaPlayer18}, number - 1);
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
