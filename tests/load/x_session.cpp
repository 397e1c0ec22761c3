// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/load/x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <cstring>

namespace pad::test {

namespace {

// A window may vanish between the listing and the question about it; that is no reason to end the test.
int ignoreXError(Display*, XErrorEvent*)
{
    // Xlib ignores this value. Having a handler at all is what matters, as the default one ends
    // the process; the failed call still tells its caller through its own result.
    return 0;
}

}  // namespace

XSession::XSession(int width, int height)
{
    // Xvfb picks a free display and writes its number to standard output.
    m_server.start("Xvfb",
                   {"-displayfd", "1", "-screen", "0", QString("%1x%2x24").arg(width).arg(height), "-nolisten", "tcp"});
    // The display number arrives only once the server is ready for connections, so waiting for
    // output also waits for that.
    if (!m_server.waitForStarted(5000) || !m_server.waitForReadyRead(20000)) {
        m_why = "Xvfb did not start";
        return;
    }
    // The output ends in a newline: "7\n" becomes ":7".
    m_name = ":" + QString::fromLatin1(m_server.readAllStandardOutput()).trimmed();
    XSetErrorHandler(ignoreXError);
    m_display = XOpenDisplay(m_name.toLatin1().constData());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!m_display) {
        m_why = "no connection to Xvfb on " + m_name.toStdString();
    } else if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        m_why = "Xvfb has no XTest";
        // Closed and set back to null, so that ok() is false and the destructor does not close it
        // again.
        XCloseDisplay(m_display);
        m_display = nullptr;
    } else {
        // Answers to pings are sent to the root window for those that watch its structure, as a window manager does.
        XSelectInput(m_display, DefaultRootWindow(m_display), StructureNotifyMask);
        XFlush(m_display);
    }
}

XSession::~XSession()
{
    // The connection goes first, while the server still runs: closing it talks to the server, and
    // Xlib by default ends the process when a connection is lost.
    if (m_display)
        XCloseDisplay(m_display);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

void XSession::click(Point at)
{
    // Screen -1 means the one the pointer is on. The last argument of the XTest calls is a delay
    // in milliseconds; CurrentTime is 0, so there is none.
    XTestFakeMotionEvent(m_display, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XFlush(m_display);
}

void XSession::pressButton(Point at)
{
    XTestFakeMotionEvent(m_display, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XFlush(m_display);
}

// Releases wherever the pointer is by then.
void XSession::releaseButton()
{
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XFlush(m_display);
}

void XSession::pressKey(const char* keysymName)
{
    // No modifier is held, so the program sees the key unshifted.
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keysymName));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XFlush(m_display);
}

std::uint32_t XSession::pixel(Point at)
{
    // Reading the root window gives what is on the screen, windows included. It does not wait for
    // the program to draw, so a colour expected after a click has to be polled for, as becomes()
    // does.
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
    // Wider than any 24-bit colour, so a failed read matches none; white is 0xFFFFFF.
    if (!image)
        return 0xFFFFFFFF;
    const auto value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

std::vector<XWindow> XSession::visibleWindowsOf(const char* instance)
{
    std::vector<XWindow> found;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        XClassHint hint{};
        // A window that has vanished since the listing fails here and is skipped.
        if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (XGetClassHint(m_display, children[i], &hint)) {
            if (hint.res_name && std::strcmp(hint.res_name, instance) == 0)
                found.push_back(children[i]);
            // Xlib allocated both strings, and the caller frees them.
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    XFree(children);
    return found;
}

std::optional<std::chrono::milliseconds> XSession::ping(XWindow window, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const Atom protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(m_display, "_NET_WM_PING", False);
    // A new number for each ping, so a late answer to one that timed out is not taken for the
    // answer to this one.
    const long serial = static_cast<long>(++m_pingSerial);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = protocols;
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(pingAtom);
    // The protocol has a timestamp here. The program sends the message back with its data
    // unchanged, so the serial returns with it.
    message.xclient.data.l[1] = serial;
    message.xclient.data.l[2] = static_cast<long>(window);
    const auto sent = Clock::now();
    XSendEvent(m_display, window, False, NoEventMask, &message);
    XFlush(m_display);

    const auto end = sent + limit;
    while (Clock::now() < end) {
        // Empties Xlib's own queue before polling: an event already read from the socket would not
        // wake poll(). Events other than the answer are dropped.
        while (XPending(m_display) > 0) {
            XEvent event{};
            XNextEvent(m_display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == pingAtom && event.xclient.data.l[1] == serial)
                return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        }
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        // Waits between 1 and 50 ms: with 10 s left it is 50, with 20 ms left 20. The result of
        // poll() is not needed, as the loop looks at the queue and the clock again.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        ::poll(&connection, 1, static_cast<int>(std::max<long>(1, std::min<long>(left.count(), 50))));
    }
    return std::nullopt;
}

}  // namespace pad::test
