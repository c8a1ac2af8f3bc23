/*
 * Walks the X window tree of the shared display to find the viewable window that carries a given
 * process's _NET_WM_PID, and to list the other processes' windows stacked above that process over
 * a screen area. Each public search holds a TolerantErrors for its whole length. A window
 * destroyed mid-walk then only makes its query fail, and the walk skips it. Children copies a
 * window's child list, and PidProperty reads the pid of one window. FindBelow and PidBelow recurse
 * depth-first, and the first match wins.
 */
#include "DisplaySearch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fstream>
#include <sstream>

namespace
{
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// Xlib's default handler exits on any error. Every request of a search is
// a round trip whose failure the caller sees in its return value, so errors
// need no handling beyond not ending the process.
class TolerantErrors
{
public:
    // XSetErrorHandler is process-wide, so the handler it replaces is kept and put back when the
    // search ends.
    explicit TolerantErrors(Display* display) : m_display(display), m_previous(XSetErrorHandler(IgnoreError)) {}
    ~TolerantErrors()
    {
        // Errors of requests still in flight arrive only once the server answers. Syncing first
        // makes them reach IgnoreError rather than the restored handler.
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    TolerantErrors(const TolerantErrors&) = delete;
    TolerantErrors& operator=(const TolerantErrors&) = delete;

private:
    Display* m_display;
    XErrorHandler m_previous;
};

std::vector<Window> Children(Display* display, Window parent)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    // A window that has ended makes the query fail. The empty result then stops any recursion
    // below it.
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return result;
    // The list is copied out so that Xlib's buffer can be freed at once.
    result.assign(children, children + count);
    if (children)
        XFree(children);
    return result;
}

// The window's _NET_WM_PID, -1 when it has none or has ended.
long PidProperty(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // Asks for one CARDINAL. A property of another type comes back with no items, and the item and
    // format check below rejects it.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data) {
        if (items == 1 && format == 32)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// A window manager would put the program's window inside a frame of its
// own: the pid is then on a window below the top-level one.
long PidBelow(Display* display, Window window)
{
    const long pid = PidProperty(display, window);
    if (pid >= 0)
        return pid;
    for (Window child : Children(display, window)) {
        const long found = PidBelow(display, child);
        if (found >= 0)
            return found;
    }
    return -1;
}

bool Viewable(Display* display, Window window, XWindowAttributes& attributes)
{
    // XGetWindowAttributes returns 0 for a destroyed window. InputOnly windows are excluded
    // because they show no pixels.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
           attributes.c_class == InputOutput;
}

Window FindBelow(Display* display, Window parent, long pid)
{
    for (Window child : Children(display, parent)) {
        XWindowAttributes attributes;
        // GTK's hidden client-leader window carries the pid too.
        if (PidProperty(display, child) == pid && Viewable(display, child, attributes))
            return child;
        // Descends into every child whether or not it matched, so a frame wrapping the window is
        // searched too.
        if (const Window found = FindBelow(display, child, pid))
            return found;
    }
    return 0;
}

bool Overlap(const guitest::ScreenRect& a, const guitest::ScreenRect& b)
{
    // Half-open intersection: edges that only touch do not overlap. For example, a at x 0 width 10
    // and b at x 10 give 10 < 10, false.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}

Window guitest::FindWindowOfProcess(Display* display, long pid)
{
    const TolerantErrors tolerant(display);
    return FindBelow(display, DefaultRootWindow(display), pid);
}

std::vector<guitest::ForeignWindow> guitest::ForeignWindowsOver(Display* display, const ScreenRect& rect,
                                                                 long ownPid)
{
    const TolerantErrors tolerant(display);
    std::vector<ForeignWindow> above;
    bool ownSeen = false;
    // The root's children come in stacking order, the lowest first.
    for (Window window : Children(display, DefaultRootWindow(display))) {
        XWindowAttributes attributes;
        if (!Viewable(display, window, attributes))
            continue;
        // x and y are the outer corner, but width and height exclude the border. A 50-wide window
        // with border 1 therefore covers 52 pixels.
        const ScreenRect at{attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                            attributes.height + 2 * attributes.border_width};
        if (!Overlap(at, rect))
            continue;
        const long pid = PidBelow(display, window);
        // Windows met before the first one of ownPid lie beneath it and are dropped. Once it is
        // seen, every later overlapping window of another pid is above, including those with pid
        // -1.
        if (pid == ownPid)
            ownSeen = true;
        else if (ownSeen)
            above.push_back({window, pid, at});
    }
    return above;
}

std::string guitest::Describe(const std::vector<ForeignWindow>& windows)
{
    std::ostringstream text;
    for (const ForeignWindow& w : windows) {
        // A separator goes only between entries, so an empty list gives an empty string.
        if (text.tellp() > 0)
            text << "; ";
        text << "window 0x" << std::hex << w.window << std::dec;
        if (w.pid >= 0) {
            std::string name;
            // A process that has ended leaves no comm file, so name stays empty.
            std::getline(std::ifstream("/proc/" + std::to_string(w.pid) + "/comm"), name);
            text << " of process " << w.pid << " (" << (name.empty() ? "ended" : name) << ")";
        } else {
            text << " of a program that does not name its process";
        }
        text << " at " << w.rect.x << "," << w.rect.y << " " << w.rect.width << "x" << w.rect.height;
    }
    return text.str();
}
