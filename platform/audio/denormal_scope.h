// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Flush-to-zero for the length of one render: a voice fading towards zero leaves denormal floats that cost the mix
// a hundred times the cycles. The caller's floating-point mode comes back when the scope ends, so whichever thread
// lends itself to render (a server's, SDL's, a test's) sees no change after the call.

#include <cstdint>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace pad {

class DenormalScope {
public:
    // Audio thread, or any thread that renders.
    DenormalScope() noexcept
    {
#if defined(__SSE__)
        m_saved = _mm_getcsr();
        _mm_setcsr(m_saved | FlushToZero | DenormalsAreZero);
#elif defined(__aarch64__)
        asm volatile("mrs %0, fpcr" : "=r"(m_saved));
        asm volatile("msr fpcr, %0" : : "r"(m_saved | FlushToZero));
#endif
    }
    ~DenormalScope()
    {
#if defined(__SSE__)
        _mm_setcsr(m_saved);
#elif defined(__aarch64__)
        asm volatile("msr fpcr, %0" : : "r"(m_saved));
#endif
    }
    DenormalScope(const DenormalScope&) = delete;
    DenormalScope& operator=(const DenormalScope&) = delete;

private:
#if defined(__SSE__)
    static constexpr unsigned FlushToZero = 0x8000;       // MXCSR FTZ: denormal results become zero
    static constexpr unsigned DenormalsAreZero = 0x0040;  // MXCSR DAZ: denormal inputs read as zero
    unsigned m_saved = 0;
#elif defined(__aarch64__)
    static constexpr std::uint64_t FlushToZero = std::uint64_t{1} << 24;  // FPCR FZ: both, on AArch64
    std::uint64_t m_saved = 0;
#endif
};

}  // namespace pad
