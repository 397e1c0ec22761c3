// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output a player may ask for (--output). Auto: a running JACK server, then PipeWire, then a pulse server, then
// SDL; a kind asked for is tried first, and the others after it when it is not there.

namespace pad {

enum class OutputKind { Auto, Jack, PipeWire, Pulse, Sdl };

}  // namespace pad
