// The start-up sequence (the Load event of Form1).
#include "panel/form1.h"

namespace pad {

// Will fill the pad bank, label the sample pickers, place the volume bars and select pad 1 before the window
// steps, then hide the players and place the pan lamps after them; for now only the window steps run.
void Form1::Form_Load()
{
    fitAndShow();
}

}  // namespace pad
