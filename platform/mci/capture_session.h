// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of a take from "record" to "stop": a capture thread that reads blocks from the source into a fixed ring,
// and a writer thread that drains the ring into the WAV file and rewrites its sizes at a fixed interval, so that a
// killed process leaves a file playable up to about its last interval. A block that finds the ring full is dropped
// and counted; the capture thread never waits for the writer. Thread words as in platform/threads.h.

#include "platform/mci/capture_source.h"
#include "platform/mci/frame_ring.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace pad {

class WavFile;

class CaptureSession {
public:
    struct Settings {
        std::size_t blockFrames = 1024;                // frames per read: what a stop may give up
        std::size_t ringBytes = 4 * 176400;            // room for a writer that stalls this long
        std::chrono::milliseconds sizeInterval{1000};  // how often the sizes are rewritten and the file flushed
    };

    // [UI] Starts both threads on an opened source; the file must outlive the session.
    CaptureSession(std::unique_ptr<CaptureSource> source, WavFile& file, const Settings& settings);
    // [UI] Stops as stop does.
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    // [UI] Ends the capture, writes what the ring holds, rewrites the sizes and joins both threads; the block
    // being read is given up when the source cannot finish it at once (a frozen server). The file itself is not
    // flushed here.
    void stop();

    // [any]
    std::uint64_t capturedFrames() const { return m_captured.load(std::memory_order_relaxed); }
    std::uint64_t droppedFrames() const { return m_dropped.load(std::memory_order_relaxed); }
    bool inputLost() const { return m_inputLost.load(std::memory_order_acquire); }
    bool writeFailed() const { return m_writeFailed.load(std::memory_order_acquire); }

private:
    void capture();
    void write();
    // Writer thread: writes what the ring holds now; false once the file refuses it.
    void drain();

    std::unique_ptr<CaptureSource> m_source;
    WavFile& m_file;
    Settings m_settings;
    std::size_t m_frameBytes;
    std::size_t m_sampleRate;
    std::vector<std::byte> m_block;  // the capture thread's read buffer, allocated before it starts
    FrameRing m_ring;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_captureDone{false};
    std::atomic<bool> m_inputLost{false};
    std::atomic<bool> m_writeFailed{false};
    std::atomic<std::uint64_t> m_captured{0};
    std::atomic<std::uint64_t> m_dropped{0};
    std::thread m_captureThread;
    std::thread m_writerThread;
};

}  // namespace pad
