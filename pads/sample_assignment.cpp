// Sample assignment through the file-open dialog.
#include "panel/form1.h"

namespace pad {

// Will ask for a sample file for a pad, or for a background pad, and keep it when it exists.
void Form1::Command21_Click(std::int16_t) {}
void Form1::Command22_Click(std::int16_t) {}

}  // namespace pad
