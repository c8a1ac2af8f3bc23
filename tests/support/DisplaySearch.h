#ifndef QUENVAR_TESTS_DISPLAYSEARCH_H
#define QUENVAR_TESTS_DISPLAYSEARCH_H

// Searches of the display the tests share. Other tests' windows come and go
// while a search runs; a window that ends under it is skipped. Xlib's own
// error handler would end the whole test process instead.

#include <string>
#include <vector>

// Xlib's Display and Window, without Xlib's macros (None, Bool, Status)
// that clash with other headers.
struct _XDisplay;

namespace guitest
{
using XWindow = unsigned long;

// The first viewable window whose _NET_WM_PID is pid; 0 when there is none.
XWindow FindWindowOfProcess(_XDisplay* display, long pid);

struct ScreenRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ForeignWindow
{
    XWindow window = 0;
    long pid = -1;    // -1: it does not say
    ScreenRect rect;
};

// The viewable top-level windows of other processes (or of none that says)
// stacked above the lowest window of ownPid that overlaps rect, and
// overlapping rect themselves: what covers this process's pixels there.
std::vector<ForeignWindow> ForeignWindowsOver(_XDisplay* display, const ScreenRect& rect, long ownPid);

// "window 0x1800001 of process 4711 (Quenvar) at 0,0 850x620" for each.
std::string Describe(const std::vector<ForeignWindow>& windows);
}

#endif
