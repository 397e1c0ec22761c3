// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mixer/block_witness_backend.h"

#include "platform/api/global_memory.h"

namespace pad::test {
namespace {

// Blocks here are far smaller than this; it only bounds the search for a block's end.
constexpr std::uint64_t kLongestLook = 4096;

// Measures by probing, so it works for any address a caller hands in, including 0 or one inside a
// block.
BlockSeen look(Address32 address)
{
    BlockSeen seen;
    seen.address = address;
    seen.isBlockStart = address != 0 && GlobalLock(address) == address;
    std::uint64_t length = 0;
    // Grows the range a byte at a time until it is refused. From the start of a 152-byte block,
    // lengths 1 to 152 pass and 153 does not, so length ends at 152.
    while (length < kLongestLook && isGlobalRange(address, length + 1))
        ++length;
    seen.bytesFromAddress = length;
    seen.bytes.resize(length);
    if (length != 0)
        RtlMoveMemory(seen.bytes.data(), address, static_cast<SIZE_T>(length));
    seen.liveBlocks = globalMemoryCounts().liveBlocks;
    return seen;
}

class BlockWitnessDevice : public MixerDevice {
public:
    BlockWitnessDevice(std::unique_ptr<MixerDevice> inner, std::shared_ptr<BlockWitness> witness)
        : m_inner(std::move(inner)),
          m_witness(std::move(witness))
    {
    }

    MMRESULT getLineInfo(MIXERLINEA& line, DWORD query) override { return m_inner->getLineInfo(line, query); }

    MMRESULT getLineControls(const MIXERLINECONTROLSA& request, DWORD query, std::span<MIXERCONTROLA> controls) override
    {
        // Looked at before the call is passed on, so the bytes are the caller's own and not the
        // inner device's answer. A later query overwrites this snapshot.
        m_witness->controlBlock = look(request.pamxctrl);
        return m_inner->getLineControls(request, query, controls);
    }

    MMRESULT setControlDetails(const MIXERCONTROLDETAILS& details, DWORD query, std::span<const DWORD> values) override
    {
        m_witness->valueBlock = look(details.paDetails);
        return m_inner->setControlDetails(details, query, values);
    }

private:
    std::unique_ptr<MixerDevice> m_inner;
    std::shared_ptr<BlockWitness> m_witness;
};

}  // namespace

MMRESULT BlockWitnessBackend::open(UINT deviceId, std::unique_ptr<MixerDevice>& device)
{
    std::unique_ptr<MixerDevice> inner;
    const MMRESULT result = m_inner->open(deviceId, inner);
    // On failure the caller's device is left as it was and only the result goes back. Devices
    // opened through one backend share its witness, so the latest call is the one seen.
    if (result == MMSYSERR_NOERROR && inner)
        device = std::make_unique<BlockWitnessDevice>(std::move(inner), m_witness);
    return result;
}

}  // namespace pad::test
