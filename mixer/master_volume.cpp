// The master output volume.
#include "panel/form1.h"

namespace pad {

// Will set the speaker output level from the slider's position.
void Form1::Slider1_MouseUp(std::int16_t, std::int16_t, float, float) {}

// Will write the level to the speakers' volume control; false when that fails.
bool Form1::SetVolume(std::int32_t)
{
    return false;
}

}  // namespace pad
