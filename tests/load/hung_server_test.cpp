// SPDX-License-Identifier: GPL-3.0-or-later
// "I/O" ends the program at once while its sound server hangs: stopped (SIGSTOP) under a running stream, or
// answering no connection while the output tries to come back after a loss.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "tests/load/panel_on_private_servers.h"
#include "tests/load/waiting.h"

namespace pad::test {
namespace {

using namespace std::chrono_literals;

// The end joined a try to connect, which waits up to two seconds for an answer, before the tries could be called off.
constexpr int EndLimitMs = 1000;

// A socket at the server's address that takes connections into its backlog and never answers: what a client sees
// of a sound server stopped between its start and its first answer. (A real server stopped by SIGSTOP behaves the
// same, but one cannot be stopped at that moment reliably: the program would connect first, or give up first.)
class SilentListener {
public:
    explicit SilentListener(const std::string& path)
    {
        ::unlink(path.c_str());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
               ::listen(m_fd, 16) == 0;
    }
    ~SilentListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
};

class HungServer : public PanelOnPrivateServers {
protected:
    void SetUp() override
    {
        PanelOnPrivateServers::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(startProgram());
        x.click(centreOf("Command17"));
        x.click(padButton(1));
        ASSERT_TRUE(becomes(x, padButton(1), Red, 5s));
    }

    void TearDown() override { sound.signal("CONT"); }

    // I/O, and the time until the program has ended with status 0.
    void ioEndsAtOnce()
    {
        ASSERT_TRUE(x.ping(program->window(), 5s)) << "the panel stopped answering:\n" << program->standardError();
        const auto clicked = std::chrono::steady_clock::now();
        x.click(centreOf("Command18"));
        const bool ended = program->endsWithin(10000);
        const auto tookMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clicked).count();
        std::printf("I/O to the end of the program: %lld ms\n", static_cast<long long>(tookMs));
        RecordProperty("end_ms", std::to_string(tookMs));
        ASSERT_TRUE(ended) << program->standardError();
        EXPECT_LT(tookMs, EndLimitMs) << "the end waited for the sound server";
        EXPECT_EQ(sanitizerReport(program->standardError()), "");
    }
};

TEST_F(HungServer, StoppedUnderARunningStream)
{
    sound.signal("STOP");
    std::this_thread::sleep_for(500ms);
    ioEndsAtOnce();
}

TEST_F(HungServer, AnsweringNoConnectionWhileTheOutputTriesToComeBack)
{
    sound.kill();
    ASSERT_TRUE(within(5s, [&] { return program->standardError().find("sound output lost") != std::string::npos; }))
        << program->standardError();
    const SilentListener listener(sound.socketPath());
    ASSERT_TRUE(listener.ok());
    // The output tries again once a second, and each try now waits for an answer that never comes.
    std::this_thread::sleep_for(1500ms);
    ioEndsAtOnce();
}

}  // namespace
}  // namespace pad::test
