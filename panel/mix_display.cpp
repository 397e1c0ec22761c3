// The mix display: volume bars, pan marker and pan lamps. The placement and update steps come with mix editing.
#include "panel/form1.h"

namespace pad {

// Will move the pan marker to the clicked pad's balance.
void Form1::Option1_Click(std::int16_t) {}

// Will move the pan marker and the selected pad's lamp to its balance.
void Form1::ShowPadBalance() {}

}  // namespace pad
