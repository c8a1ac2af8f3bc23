// Searches of the shared display: windows of other tests end while a search
// looks at them, and a window of another program may cover a test's area.

#include "DisplaySearch.h"
#include "GuiTest.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

// Last: its macros clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace
{
// Pids no process has (pid_max is at most 2^22), and no other copy of this
// test running beside it uses.
long FakePid(int n)
{
    return (1L << 22) + 4L * getpid() + n;
}

void SetPid(Display* display, Window window, long pid)
{
    const unsigned long value = static_cast<unsigned long>(pid);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
}

Window MapWindow(Display* display, int x, int y, int width, int height, long pid)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height,
                                              0, 0, 0);
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
    if (pid >= 0)
        SetPid(display, window, pid);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

struct Connection
{
    Display* display = XOpenDisplay(nullptr);
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
};
}

TEST(GuiHarness, DisplaySearchSkipsWindowsThatEndDuringIt)
{
    Connection searcher;
    Connection owner;
    ASSERT_TRUE(searcher.display && owner.display);
    const Window sought = MapWindow(owner.display, 0, 0, 20, 20, FakePid(0));

    // Another test's windows, each with a child and a pid, made and ended as
    // fast as the server takes them.
    std::atomic<bool> stop{false};
    std::atomic<int> ended{0};
    std::thread churn([&] {
        Connection other;
        while (other.display && !stop) {
            // Beneath the one sought, so that a search meets it first.
            const Window parent = MapWindow(other.display, 30, 30, 40, 40, FakePid(1));
            XLowerWindow(other.display, parent);
            XCreateSimpleWindow(other.display, parent, 1, 1, 5, 5, 0, 0, 0);
            XMapSubwindows(other.display, parent);
            XDestroyWindow(other.display, parent);
            XSync(other.display, False);
            ++ended;
        }
    });
    // Each search for a pid no window has looks at every window there is.
    int right = 0;
    int searches = 0;
    for (; (searches < 300 || ended < 300) && searches < 20000; ++searches)
        right += guitest::FindWindowOfProcess(searcher.display, FakePid(0)) == sought &&
                 guitest::FindWindowOfProcess(searcher.display, FakePid(2)) == 0;
    stop = true;
    churn.join();
    EXPECT_GE(ended, 300) << "the other windows never came and went";
    EXPECT_EQ(right, searches);
    XDestroyWindow(owner.display, sought);
}

TEST(GuiHarness, ScreenReadingNamesTheWindowsOfOtherProgramsOverItsArea)
{
    wxFrame* frame = guitest::SharedFrame();
    frame->Show();
    frame->Raise();
    Connection owner;
    ASSERT_TRUE(owner.display);
    ASSERT_TRUE(guitest::WaitFor([&] { return guitest::FindWindowOfProcess(owner.display, getpid()) != 0; }))
        << "the frame never showed";
    const wxRect area = guitest::ScreenPixelsOf(frame);

    const struct
    {
        const char* what;
        int dx;
        long pid;
        bool lowered;
        bool reported;
    } cases[] = {
        {"another program's window over it", 10, FakePid(0), false, true},
        {"a window that does not say whose, over it", 10, -1, false, true},
        {"a window of this process over it", 10, getpid(), false, false},
        {"another program's window beside it", area.width + 10, FakePid(0), false, false},
        {"another program's window beneath it", 10, FakePid(0), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Window window = MapWindow(owner.display, area.x + c.dx, area.y + 10, 50, 40, c.pid);
        if (c.lowered)
            XLowerWindow(owner.display, window);
        XSync(owner.display, False);
        const std::string seen = guitest::ForeignWindowsOver(frame);
        char id[32];
        std::snprintf(id, sizeof id, "window 0x%lx ", window);
        // Other tests' windows may be there too.
        EXPECT_EQ(c.reported, seen.find(id) != std::string::npos) << seen;
        XDestroyWindow(owner.display, window);
        XSync(owner.display, False);
    }
    frame->Hide();
}
