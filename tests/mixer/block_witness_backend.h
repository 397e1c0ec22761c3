// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A mixer backend that passes every call on to another one (in tests, the scripted one) and notes, at the moment
// of each query, what the caller's memory blocks look like: the size of the block behind an address, its bytes, and
// how many blocks are live. Only at that moment can a test see that the control block was allocated zero-filled and
// 152 bytes long, or that it was already freed when the value block went out; afterwards both are gone.

#include "platform/api/mixer_backend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pad::test {

struct BlockSeen {
    Address32 address = 0;
    bool isBlockStart = false;           // GlobalLock gives the address back: it is a block's own address
    std::uint64_t bytesFromAddress = 0;  // how far the block reaches from the address (0: no block there)
    std::vector<unsigned char> bytes;    // its contents, up to bytesFromAddress
    std::size_t liveBlocks = 0;          // live global blocks in the whole process
};

struct BlockWitness {
    std::optional<BlockSeen> controlBlock;  // at mixerGetLineControlsA
    std::optional<BlockSeen> valueBlock;    // at mixerSetControlDetails
};

class BlockWitnessBackend : public MixerBackend {
public:
    BlockWitnessBackend(std::shared_ptr<MixerBackend> inner, std::shared_ptr<BlockWitness> witness)
        : m_inner(std::move(inner)),
          m_witness(std::move(witness))
    {
    }
    MMRESULT open(UINT deviceId, std::unique_ptr<MixerDevice>& device) override;

private:
    std::shared_ptr<MixerBackend> m_inner;
    std::shared_ptr<BlockWitness> m_witness;
};

}  // namespace pad::test
