// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1 as the pads tests have it (real engine on a manual device, real files), with the panel's instrument over
// it: what the keys, a controller's notes and dropped files reach.

#include <memory>
#include <vector>

#include "instrument/panel_instrument.h"
#include "tests/instrument/red_pads.h"
#include "tests/pads/pads_fixture.h"

namespace pad::test {

class InstrumentTest : public PadsTest {
protected:
    // Built on first use, after load().
    PanelInstrument& instrument()
    {
        if (!m_instrument)
            m_instrument = std::make_unique<PanelInstrument>(*form, program);
        return *m_instrument;
    }
    std::vector<int> redPads() const { return padsShowingRed(*form); }

private:
    std::unique_ptr<PanelInstrument> m_instrument;
};

}  // namespace pad::test
