// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/capture_session.h"

#include "platform/mci/wav_file.h"

#include <algorithm>

namespace pad {

CaptureSession::CaptureSession(std::unique_ptr<CaptureSource> source, WavFile& file, const Settings& settings)
    : m_source(std::move(source)),
      m_file(file),
      m_settings(settings),
      m_frameBytes(file.format().alignment()),
      m_sampleRate(std::max<std::size_t>(file.format().samplesPerSec, 1)),
      m_block(settings.blockFrames * m_frameBytes),
      m_ring(settings.ringBytes - settings.ringBytes % m_frameBytes)
{
    m_captureThread = std::thread([this] { capture(); });
    m_writerThread = std::thread([this] { write(); });
}

CaptureSession::~CaptureSession()
{
    stop();
}

void CaptureSession::stop()
{
    m_stopping.store(true, std::memory_order_release);
    // The block being read normally arrives within its own length; a frozen server would hold it, and the window
    // with it, so past a grace of about two blocks the read is given up, and with it that block.
    const auto blockTime = std::chrono::milliseconds(1000 * m_settings.blockFrames / m_sampleRate);
    const auto giveUpAt = std::chrono::steady_clock::now() + 2 * blockTime + std::chrono::milliseconds(50);
    while (!m_captureDone.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < giveUpAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!m_captureDone.load(std::memory_order_acquire))
        m_source->interrupt();
    if (m_captureThread.joinable())
        m_captureThread.join();
    if (m_writerThread.joinable())
        m_writerThread.join();
}

// Capture thread: no lock, no allocation, no file; a full ring costs the block, never a wait.
void CaptureSession::capture()
{
    const std::uint64_t frames = m_settings.blockFrames;
    while (!m_stopping.load(std::memory_order_acquire)) {
        if (!m_source->read(m_block)) {
            if (!m_stopping.load(std::memory_order_acquire))
                m_inputLost.store(true, std::memory_order_release);
            break;
        }
        if (m_ring.push(m_block))
            m_captured.fetch_add(frames, std::memory_order_relaxed);
        else
            m_dropped.fetch_add(frames, std::memory_order_relaxed);
    }
    m_captureDone.store(true, std::memory_order_release);
}

void CaptureSession::drain()
{
    FrameRing::Readable ready = m_ring.readable();
    if (ready.size() == 0)
        return;
    // After a failed write the rest is let go, so that the capture side never finds the ring full for good.
    if (!m_writeFailed.load(std::memory_order_relaxed)) {
        bool ok = m_file.append(ready.first.data(), ready.first.size()) &&
                  (ready.second.empty() || m_file.append(ready.second.data(), ready.second.size()));
        if (!ok)
            m_writeFailed.store(true, std::memory_order_release);
    }
    m_ring.consume(ready.size());
}

// Writer thread.
void CaptureSession::write()
{
    using Clock = std::chrono::steady_clock;
    auto lastSizes = Clock::now();
    for (;;) {
        bool last = m_captureDone.load(std::memory_order_acquire);
        bool hadData = m_ring.readable().size() > 0;
        drain();
        if (Clock::now() - lastSizes >= m_settings.sizeInterval) {
            // Flushing here as well keeps what a stop has to flush to about one interval, however long the take.
            if (!m_writeFailed.load(std::memory_order_relaxed) && !(m_file.updateSizes() && m_file.flush()))
                m_writeFailed.store(true, std::memory_order_release);
            lastSizes = Clock::now();
        }
        if (last)
            break;
        if (!hadData)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!m_writeFailed.load(std::memory_order_relaxed) && !m_file.updateSizes())
        m_writeFailed.store(true, std::memory_order_release);
}

}  // namespace pad
