// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A capture source made up in code. The grammar and take-file tests run without a sound server, and they need
// what a real input cannot give on demand: frames whose order can be checked (every frame carries its own number),
// an input that refuses to open, hangs in open, is lost or freezes mid-take, and a burst faster than any writer.

#include "platform/mci/capture_source.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

namespace pad::test {

struct SyntheticInput {
    enum class Open { Works, Fails, Hangs };
    Open open = Open::Works;
    std::int64_t burstBlocks = 0;          // the first blocks come at once, the rest at the real-time rate
    std::int64_t blocksBeforeLoss = -1;    // -1: never lost
    std::int64_t blocksBeforeFreeze = -1;  // -1: never; else later reads wait, as on a frozen server, until interrupted
    std::atomic<bool> releaseHang{false};  // lets a hanging open return (at the end of a test)
    std::atomic<int> opens{0};
    std::atomic<std::int64_t> delivered{0};  // frames handed out by all sources made so far
};

// Each frame's channels all hold the frame's number, counted from 0 in each source, modulo 2^16 (16-bit formats).
class SyntheticCaptureSource : public CaptureSource {
public:
    explicit SyntheticCaptureSource(std::shared_ptr<SyntheticInput> input) : m_input(std::move(input)) {}

    bool open(const WaveFormat& format) override
    {
        m_format = format;
        ++m_input->opens;
        if (m_input->open == SyntheticInput::Open::Hangs)
            while (!m_input->releaseHang.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_start = std::chrono::steady_clock::now();
        return m_input->open == SyntheticInput::Open::Works;
    }

    bool read(std::span<std::byte> block) override
    {
        if (m_input->blocksBeforeLoss >= 0 && m_blocks >= m_input->blocksBeforeLoss)
            return false;
        if (m_input->blocksBeforeFreeze >= 0 && m_blocks >= m_input->blocksBeforeFreeze) {
            while (!m_interrupted.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }
        std::size_t frames = block.size() / m_format.alignment();
        for (std::size_t f = 0; f < frames; ++f) {
            auto value = static_cast<std::uint16_t>(m_frame + f);
            for (std::size_t c = 0; c < m_format.channels; ++c)
                std::memcpy(block.data() + f * m_format.alignment() + c * 2, &value, 2);
        }
        m_frame += frames;
        m_input->delivered += static_cast<std::int64_t>(frames);
        if (++m_blocks > m_input->burstBlocks) {
            std::uint64_t paced = m_frame - static_cast<std::uint64_t>(m_input->burstBlocks) * frames;
            std::this_thread::sleep_until(m_start +
                                          std::chrono::microseconds(paced * 1000000 / m_format.samplesPerSec));
        }
        return true;
    }

    void interrupt() override { m_interrupted = true; }

private:
    std::shared_ptr<SyntheticInput> m_input;
    WaveFormat m_format;
    std::chrono::steady_clock::time_point m_start;
    std::uint64_t m_frame = 0;
    std::int64_t m_blocks = 0;
    std::atomic<bool> m_interrupted{false};
};

}  // namespace pad::test
