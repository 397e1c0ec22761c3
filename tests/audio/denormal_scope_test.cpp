// SPDX-License-Identifier: GPL-3.0-or-later
// The render's flush-to-zero mode holds inside the render and nowhere else: a server's or SDL's thread that lends
// itself to the mix must get its own floating-point mode back.

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/denormal_scope.h"
#include "platform/audio/voice_mixer.h"

namespace pad::test {
namespace {

// Far below the smallest normal float: zero when denormals are flushed, not zero otherwise.
float tinyProduct()
{
    volatile float smallNormal = 1.0e-37f;
    volatile float factor = 1.0e-3f;
    return smallNormal * factor;
}

#if defined(__SSE__) || defined(__aarch64__)

TEST(DenormalScope, FlushesInsideAndRestoresAfter)
{
    ASSERT_NE(tinyProduct(), 0.0f) << "this thread flushes denormals before the test begins";
    {
        const DenormalScope scope;
        EXPECT_EQ(tinyProduct(), 0.0f);
        {
            const DenormalScope nested;
            EXPECT_EQ(tinyProduct(), 0.0f);
        }
        EXPECT_EQ(tinyProduct(), 0.0f) << "an inner scope must give back the outer one's mode, not the default";
    }
    EXPECT_NE(tinyProduct(), 0.0f);
}

TEST(DenormalScope, RenderLeavesTheCallersModeAsItFoundIt)
{
    VoiceMixer mixer(18, 48000);
    std::vector<float> out(2 * 256);
    mixer.render(out.data(), 256);
    EXPECT_NE(tinyProduct(), 0.0f) << "the render left flush-to-zero on in its caller's thread";
    {
        const DenormalScope callerFlushes;
        mixer.render(out.data(), 256);
        EXPECT_EQ(tinyProduct(), 0.0f) << "the render turned off a mode its caller had set";
    }
}

#endif

}  // namespace
}  // namespace pad::test
