// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/api/mixer_functions.h"

#include "platform/api/global_memory.h"
#include "platform/api/mixer_backend.h"
#include "tests/alsa/mixer_session.h"
#include "tests/alsa/scripted_mixer_backend.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pad {
namespace {

using test::MixerScript;

// The mixer functions over a scripted backend: what reaches the backend, what comes back to the caller, and
// what is refused before the backend is asked.
class AudioMixer : public ::testing::Test {
protected:
    // The backend shares the script with the fixture, so a case can set answers beforehand and
    // read what arrived afterwards, even though it never holds the backend itself.
    void SetUp() override { m_previous = setMixerBackend(std::make_shared<test::ScriptedMixerBackend>(m_script)); }
    void TearDown() override { setMixerBackend(m_previous); }

    // Works in both directions: fields such as failAt and lMaximum steer the backend's answers,
    // while opens, closes, line or values record the calls it received.
    std::shared_ptr<MixerScript> m_script = std::make_shared<MixerScript>();
    std::shared_ptr<MixerBackend> m_previous;
};

// Walks the calls in the order a caller needs them: the line's id feeds the control query, and the
// control's id found there feeds the set.
TEST_F(AudioMixer, TheMasterVolumeSequenceReachesTheBackendAndComesBack)
{
    m_script->lMaximum = 65535;
    HMIXER mixer = 0;
    ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, 0), MMSYSERR_NOERROR);
    EXPECT_NE(mixer, 0u);
    EXPECT_EQ(m_script->openedDevices, std::vector<UINT>{0});

    MIXERLINEA line{};
    // The sizes are written as numbers, not with sizeof, so that the case pins the size a caller
    // announces. One byte less, 167, is refused in the spoilt cases.
    line.cbStruct = 168;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    ASSERT_EQ(mixerGetLineInfoA(mixer, &line, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR);
    EXPECT_EQ(line.dwLineID, m_script->lineId);
    EXPECT_EQ(m_script->lineQuery, MIXER_GETLINEINFOF_COMPONENTTYPE);
    // Compared with the bare number, so a wrong value behind the constant would be noticed.
    EXPECT_EQ(m_script->line->dwComponentType, 4u);

    const HGLOBAL controlBlock = GlobalAlloc(GMEM_ZEROINIT, 152);
    MIXERLINECONTROLSA request{};
    request.cbStruct = 24;
    request.dwLineID = line.dwLineID;
    request.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    request.cControls = 1;
    request.cbmxctrl = 152;
    // The record holds a 32-bit address and not a pointer, so the control has to live in a block
    // from GlobalAlloc, and it is read back with RtlMoveMemory.
    request.pamxctrl = GlobalLock(controlBlock);
    ASSERT_EQ(mixerGetLineControlsA(mixer, &request, MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_NOERROR);
    EXPECT_EQ(m_script->controlsRequest->pamxctrl, request.pamxctrl) << "the backend sees the caller's record";
    EXPECT_EQ(m_script->controlsRequest->dwControlType, 0x50030001u);

    MixerControlRecord control{};
    ASSERT_TRUE(RtlMoveMemory(&control, request.pamxctrl, 152));
    EXPECT_EQ(control.dwControlID, m_script->controlId);
    EXPECT_EQ(control.lMaximum, 65535);
    EXPECT_STREQ(control.szName, "Scripted Volume");
    // The block started zero-filled, so a 0 here shows that bytes 148 to 151 were not written.
    EXPECT_EQ(control.reserved[10], 0u) << "the 4 bytes beyond the platform's record stay as they were";
    EXPECT_EQ(GlobalFree(controlBlock), 0u);

    const HGLOBAL valueBlock = GlobalAlloc(GMEM_ZEROINIT, 4);
    MIXERCONTROLDETAILS details{};
    details.cbStruct = 24;
    details.dwControlID = control.dwControlID;
    details.cChannels = 1;
    details.cbDetails = 4;
    details.paDetails = GlobalLock(valueBlock);
    const DWORD value = 32768;
    // The value goes into the block before the call, since the set receives only the block's
    // address.
    ASSERT_TRUE(RtlMoveMemory(details.paDetails, &value, 4));
    EXPECT_EQ(mixerSetControlDetails(mixer, &details, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
    // One channel with four bytes gives exactly one value.
    EXPECT_EQ(m_script->values, std::vector<DWORD>{32768});
    EXPECT_EQ(m_script->details->dwControlID, m_script->controlId);
    EXPECT_EQ(GlobalFree(valueBlock), 0u);

    // Checked just before closing, so that the 1 below belongs to this mixerClose and not to an
    // earlier step.
    EXPECT_EQ(m_script->closes, 0);
    EXPECT_EQ(mixerClose(mixer), MMSYSERR_NOERROR);
    EXPECT_EQ(m_script->closes, 1);
}

// Each round makes one step of the sequence fail and expects that very code back, whichever step
// it was. The script is reset first, so the counts belong to one round.
TEST_F(AudioMixer, ABackendFailureAtAnyStepComesBackUnchanged)
{
    struct Case {
        MixerScript::Step step;
        MMRESULT failure;
    };
    for (const Case c :
         {Case{MixerScript::Step::Open, MMSYSERR_NODRIVER}, Case{MixerScript::Step::LineInfo, MIXERR_INVALLINE},
          Case{MixerScript::Step::LineControls, MIXERR_INVALCONTROL},
          Case{MixerScript::Step::SetDetails, MMSYSERR_ERROR}}) {
        SCOPED_TRACE(static_cast<int>(c.step));
        *m_script = MixerScript{};
        m_script->failAt = c.step;
        m_script->failure = c.failure;
        // Not zero, so that a control copied despite the failure would show in the lMaximum check
        // below.
        m_script->lMaximum = 100;
        {
            test::MixerSession session;
            if (c.step == MixerScript::Step::Open) {
                EXPECT_EQ(session.openResult(), c.failure);
                EXPECT_EQ(session.handle(), 0u) << "a failed open leaves no handle";
                // Nothing further can run without a mixer; this also leaves out the open and close
                // counts at the end of the round.
                continue;
            }
            ASSERT_EQ(session.openResult(), MMSYSERR_NOERROR);
            // Each later step runs only if the one before succeeded, so result keeps the first
            // failure. With LineInfo failing, for instance, MIXERR_INVALLINE comes from here and
            // neither the control query nor the set is called.
            MMRESULT result = session.describeSpeakers();
            if (result == MMSYSERR_NOERROR)
                result = session.describeVolume();
            if (c.step == MixerScript::Step::LineControls) {
                EXPECT_EQ(session.control().lMaximum, 0) << "a failed query copies nothing into the block";
            }
            if (result == MMSYSERR_NOERROR)
                result = session.set({7});
            EXPECT_EQ(result, c.failure);
        }
        EXPECT_EQ(m_script->opens, 1);
        // The session closed the mixer when its block ended, also after a failed step, so a
        // failure in the middle leaks no handle.
        EXPECT_EQ(m_script->closes, 1);
    }
}

TEST_F(AudioMixer, HandlesThatAreNotOpenAreRefusedEverywhere)
{
    HMIXER closed = 0;
    ASSERT_EQ(mixerOpen(&closed, 0, 0, 0, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(mixerClose(closed), MMSYSERR_NOERROR);

    // The three records carry correct sizes, which leaves the handle as the reason for a refusal.
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    MIXERLINECONTROLSA request{};
    request.cbStruct = sizeof request;
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    // No handle (also device 0's number), a device number, a closed handle, and a value never issued.
    for (const HMIXER bad : {HMIXER{0}, HMIXER{1}, closed, HMIXER{0xDEADBEEF}}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(mixerGetLineInfoA(bad, &line, MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(mixerGetLineControlsA(bad, &request, MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(mixerSetControlDetails(bad, &details, MIXER_SETCONTROLDETAILSF_VALUE), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(mixerClose(bad), MMSYSERR_INVALHANDLE);
    }
    // The one close is that of the valid handle at the top.
    EXPECT_EQ(m_script->closes, 1) << "a second close reaches no device";
    EXPECT_FALSE(m_script->line.has_value());
}

TEST_F(AudioMixer, OpenWithACallbackOrWithoutAPlaceForTheHandleIsRefused)
{
    // Starts at a nonzero value, so the 0 checked afterwards proves that the refused open cleared
    // it.
    HMIXER mixer = 0x55;
    EXPECT_EQ(mixerOpen(&mixer, 0, 0x1234, 0, 0x00030000 /* a callback function */), MMSYSERR_NOTSUPPORTED);
    EXPECT_EQ(mixer, 0u);
    EXPECT_EQ(mixerOpen(nullptr, 0, 0, 0, 0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(m_script->opens, 0);
}

// Each case spoils one record field, address or flag of an otherwise sound call; the backend must not be asked.
TEST_F(AudioMixer, SpoiltRecordsAddressesAndFlagsAreRefusedBeforeTheBackend)
{
    // The session has to be open, or every call below would fail on its handle before its record
    // was looked at.
    test::MixerSession session;
    ASSERT_EQ(session.openResult(), MMSYSERR_NOERROR);
    const HMIXER mixer = session.handle();
    const HGLOBAL freed = GlobalAlloc(GMEM_ZEROINIT, 152);
    GlobalFree(freed);
    // A live block, but 4 bytes short of the 152 announced for it.
    const HGLOBAL small = GlobalAlloc(GMEM_ZEROINIT, 148);
    const HGLOBAL control = GlobalAlloc(GMEM_ZEROINIT, 152);
    const HGLOBAL value = GlobalAlloc(GMEM_ZEROINIT, 4);

    struct LineCase {
        const char* what;
        DWORD cbStruct;
        DWORD flags;
        MMRESULT expected;
    };
    // The sound call has size 168 and flags 3, the query by component type. The last two cases
    // keep that 3 and add bits: a stray bit is an invalid flag, while asking through a wave-out
    // object is known but not supported, hence the different codes.
    for (const LineCase c :
         {LineCase{"short record", 167, 3, MMSYSERR_INVALPARAM}, LineCase{"unknown query", 168, 5, MMSYSERR_INVALFLAG},
          LineCase{"stray flag bits", 168, 0x00000103, MMSYSERR_INVALFLAG},
          LineCase{"wave-out object", 168, 0x10000003, MMSYSERR_NOTSUPPORTED}}) {
        SCOPED_TRACE(c.what);
        MIXERLINEA line{};
        line.cbStruct = c.cbStruct;
        line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
        EXPECT_EQ(mixerGetLineInfoA(mixer, &line, c.flags), c.expected);
    }
    EXPECT_EQ(mixerGetLineInfoA(mixer, nullptr, 3), MMSYSERR_INVALPARAM);
    EXPECT_FALSE(m_script->line.has_value());

    struct ControlsCase {
        const char* what;
        DWORD cbStruct;
        DWORD cbmxctrl;
        Address32 pamxctrl;
        DWORD flags;
        MMRESULT expected;
    };
    // Two sizes are checked: the announced one must hold a control, and the block must really have
    // that many bytes from the given address on. control + 8 leaves 152 - 8 = 144, too few,
    // although the block itself is large enough.
    for (const ControlsCase c :
         {ControlsCase{"short record", 23, 152, control, 2, MMSYSERR_INVALPARAM},
          ControlsCase{"no block", 24, 152, 0, 2, MMSYSERR_INVALPARAM},
          ControlsCase{"freed block", 24, 152, freed, 2, MMSYSERR_INVALPARAM},
          ControlsCase{"block smaller than announced", 24, 152, small, 2, MMSYSERR_INVALPARAM},
          ControlsCase{"record smaller than a control", 24, 147, control, 2, MMSYSERR_INVALPARAM},
          ControlsCase{"block ends too early", 24, 152, control + 8, 2, MMSYSERR_INVALPARAM},
          ControlsCase{"unknown query", 24, 152, control, 3, MMSYSERR_INVALFLAG}}) {
        SCOPED_TRACE(c.what);
        MIXERLINECONTROLSA request{};
        request.cbStruct = c.cbStruct;
        request.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
        request.cControls = 1;
        request.cbmxctrl = c.cbmxctrl;
        request.pamxctrl = c.pamxctrl;
        EXPECT_EQ(mixerGetLineControlsA(mixer, &request, c.flags), c.expected);
    }
    // Still empty, so no case got as far as the backend.
    EXPECT_FALSE(m_script->controlsRequest.has_value());

    struct DetailsCase {
        const char* what;
        DWORD cbStruct;
        DWORD cChannels;
        DWORD cMultipleItems;
        DWORD cbDetails;
        Address32 paDetails;
        DWORD flags;
        MMRESULT expected;
    };
    // The room needed is channels times items times cbDetails, with 0 items counting as one. Two
    // channels need 2 x 4 = 8 bytes and three items 1 x 3 x 4 = 12, but the block has 4. Two-byte
    // values would fit and are refused all the same, because a value is a four-byte DWORD.
    for (const DetailsCase c : {DetailsCase{"short record", 23, 1, 0, 4, value, 0, MMSYSERR_INVALPARAM},
                                DetailsCase{"no channels", 24, 0, 0, 4, value, 0, MMSYSERR_INVALPARAM},
                                DetailsCase{"two channels, room for one", 24, 2, 0, 4, value, 0, MMSYSERR_INVALPARAM},
                                DetailsCase{"items, room for one", 24, 1, 3, 4, value, 0, MMSYSERR_INVALPARAM},
                                DetailsCase{"two-byte values", 24, 1, 0, 2, value, 0, MMSYSERR_INVALPARAM},
                                DetailsCase{"freed block", 24, 1, 0, 4, freed, 0, MMSYSERR_INVALPARAM},
                                DetailsCase{"custom details", 24, 1, 0, 4, value, 1, MMSYSERR_NOTSUPPORTED},
                                DetailsCase{"unknown query", 24, 1, 0, 4, value, 2, MMSYSERR_INVALFLAG}}) {
        SCOPED_TRACE(c.what);
        MIXERCONTROLDETAILS details{};
        details.cbStruct = c.cbStruct;
        details.cChannels = c.cChannels;
        details.cMultipleItems = c.cMultipleItems;
        details.cbDetails = c.cbDetails;
        details.paDetails = c.paDetails;
        EXPECT_EQ(mixerSetControlDetails(mixer, &details, c.flags), c.expected);
    }
    EXPECT_EQ(m_script->setCalls, 0);

    // The freed block is left out, as it is already gone.
    for (const HGLOBAL block : {small, control, value})
        GlobalFree(block);
}

// A handle is bound to its backend when it is opened, so swapping the backend affects later opens
// and not mixers already in use.
TEST_F(AudioMixer, AMixerStaysWithTheBackendThatOpenedIt)
{
    test::MixerSession first;
    ASSERT_EQ(first.openResult(), MMSYSERR_NOERROR);
    auto other = std::make_shared<MixerScript>();
    // Keeps the backend from SetUp, to be put back before the case ends.
    const auto mine = setMixerBackend(std::make_shared<test::ScriptedMixerBackend>(other));
    {
        test::MixerSession second;
        ASSERT_EQ(second.openResult(), MMSYSERR_NOERROR);
        // Handles are distinct across backends, otherwise a call could not tell which of the two
        // mixers is meant.
        EXPECT_NE(second.handle(), first.handle());
        // Made while the other backend is the current one; the query must still arrive in
        // m_script.
        ASSERT_EQ(first.describeSpeakers(), MMSYSERR_NOERROR);
    }
    setMixerBackend(mine);
    EXPECT_TRUE(m_script->line.has_value());
    EXPECT_FALSE(other->line.has_value());
    // From the second session, which ended with its block; the first is still open at this point.
    EXPECT_EQ(other->closes, 1);
    EXPECT_EQ(first.close(), MMSYSERR_NOERROR);
    EXPECT_EQ(m_script->closes, 1);
}

}  // namespace
}  // namespace pad
