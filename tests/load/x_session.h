// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private X server (Xvfb on a free display) and this process's own connection to it: clicks and keys through
// XTest, so that thousands of clicks take seconds rather than the minutes a tool per click would; single pixels
// read from the screen; the top-level windows; and a ping that says when the program has handled its events.
#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Display = struct _XDisplay;
using XWindow = unsigned long;

namespace pad::test {

struct Point {
    int x = 0;
    int y = 0;
};

class XSession {
public:
    XSession(int width = 1280, int height = 1024);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // False when Xvfb did not start or has no XTest; why() says which.
    bool ok() const { return m_display != nullptr; }
    const std::string& why() const { return m_why; }
    // ":N", for the DISPLAY of the programs started on it.
    const QString& name() const { return m_name; }

    // Moves the pointer there and presses and releases the left button; flushed, not waited for.
    void click(Point at);
    // Moves the pointer there and presses the left button, and releases it; each flushed, not waited for.
    void pressButton(Point at);
    void releaseButton();
    void pressKey(const char* keysymName);
    // The colour at a screen pixel as 0xRRGGBB.
    std::uint32_t pixel(Point at);

    // Mapped children of the root window whose WM_CLASS instance is the given name.
    std::vector<XWindow> visibleWindowsOf(const char* instance);
    // Sends the window a _NET_WM_PING and waits for its answer on the root window. A toolkit answers from its
    // event loop, after every event that reached it earlier: the answer says the program has caught up.
    std::optional<std::chrono::milliseconds> ping(XWindow window, std::chrono::milliseconds limit);

private:
    QProcess m_server;
    QString m_name;
    Display* m_display = nullptr;
    std::string m_why;
    std::uint32_t m_pingSerial = 0;
};

}  // namespace pad::test
