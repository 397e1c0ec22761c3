// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers (through AT-SPI on Linux) see of the panel's buttons beyond Qt's own reading: a button with
// a state of its own (a pad, a background pad) is a toggle, checked while it plays, and an option button is a
// radio button although Qt does not exclude it by itself. Each offers a press action that clicks it as the
// pointer or Space would; the panel itself is a window. The names and descriptions come from the models (the
// layout names them).

namespace pad {

// Installs the reading for the panel's views; once per program, before the first view is read.
void installPanelAccessibility();

}  // namespace pad
