#pragma once
// A virtual X display of the test's own (Xvfb), on which a test runs the
// built programs in their real windows and does to them what a user does:
// closes a window with its close box, as a window manager asks a program to
// (WM_DELETE_WINDOW), and types a key into a window, such as the Y of a
// question's Yes.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kestro::window::testing {

class VirtualDisplay {
public:
    // Starts Xvfb on a free display number; available() tells whether it runs.
    VirtualDisplay() {
        int numberPipe[2];
        if (::pipe(numberPipe) != 0) return;
        m_server = ::fork();
        if (m_server == 0) {
            ::close(numberPipe[0]);
            const std::string descriptor = std::to_string(numberPipe[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(numberPipe[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char digit = 0;
        while (m_server > 0 && ::read(numberPipe[0], &digit, 1) == 1 && digit != '\n') number += digit;
        ::close(numberPipe[0]);
        if (number.empty()) return;
        m_name = ":" + number;
        m_display = XOpenDisplay(m_name.c_str());
    }
    ~VirtualDisplay() {
        if (m_display != nullptr) XCloseDisplay(m_display);
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool available() const { return m_display != nullptr; }
    // For a program's environment.
    std::string variable() const { return "DISPLAY=" + m_name; }

    // Waits up to `patience` for a shown window of `program` titled `title`,
    // other than `except`; the newest one.
    std::optional<Window> waitForWindow(pid_t program, std::string_view title, Window except = 0,
                                        std::chrono::seconds patience = std::chrono::seconds(30)) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            std::optional<Window> found;
            for (const Window window : shownWindowsOf(program))
                if (window != except && titleOf(window) == title) found = window;
            if (found) return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    // What a window manager sends when the user clicks the close box.
    void close(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, window, False, NoEventMask, &event);
        XFlush(m_display);
    }

    // A key pressed and let go in `window`: XK_y, XK_Return, ...
    void type(Window window, KeySym key) {
        for (const int type : {KeyPress, KeyRelease}) {
            XEvent event{};
            event.xkey.type = type;
            event.xkey.display = m_display;
            event.xkey.window = window;
            event.xkey.root = DefaultRootWindow(m_display);
            event.xkey.time = CurrentTime;
            event.xkey.same_screen = True;
            event.xkey.keycode = XKeysymToKeycode(m_display, key);
            XSendEvent(m_display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        XFlush(m_display);
    }

private:
    long processOf(Window window) {
        const Atom property = XInternAtom(m_display, "_NET_WM_PID", True);
        if (property == None) return -1;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) != Success || data == nullptr)
            return -1;
        const long process = count > 0 ? *reinterpret_cast<long*>(data) : -1;
        XFree(data);
        return process;
    }
    std::string titleOf(Window window) {
        char* name = nullptr;
        if (XFetchName(m_display, window, &name) == 0 || name == nullptr) return {};
        std::string title = name;
        XFree(name);
        return title;
    }
    // The program's top-level windows on the screen, bottom to top.
    std::vector<Window> shownWindowsOf(pid_t program) {
        std::vector<Window> shown;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) == 0) return shown;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(m_display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            if (processOf(children[i]) == program) shown.push_back(children[i]);
        }
        if (children != nullptr) XFree(children);
        return shown;
    }

    pid_t m_server = -1;
    std::string m_name;
    Display* m_display = nullptr;
};

}  // namespace kestro::window::testing
