#include "GuiTest.h"

#include "DisplaySearch.h"

#include <unistd.h>

#include <thread>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/math.h>
#include <wx/utils.h>
#include <wx/window.h>

// Last: its macros clash with the toolkit's headers.
#include <X11/Xlib.h>

wxFrame* guitest::SharedFrame()
{
    static wxFrame* frame = nullptr;
    if (!frame)
        frame = new wxFrame(nullptr, wxID_ANY, "tests", wxDefaultPosition, wxSize(800, 600));
    return frame;
}

void guitest::ProcessPendingEvents()
{
    // Without a running loop, Yield still drives GTK's main context.
    wxYield();
    if (wxTheApp)
        wxTheApp->ProcessPendingEvents();
}

void guitest::UpdateUiAsIdle(wxWindow* root)
{
    // Unlike idle time, the windows of a hidden frame too.
    if (root->GetExtraStyle() & wxWS_EX_PROCESS_UI_UPDATES)
        root->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    for (wxWindow* child : root->GetChildren())
        UpdateUiAsIdle(child);
}

bool guitest::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

wxRect guitest::ScreenPixelsOf(wxWindow* window)
{
    const double s = window->GetContentScaleFactor();
    const wxPoint at = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    return wxRect(wxRound(at.x * s), wxRound(at.y * s), wxRound(size.x * s), wxRound(size.y * s));
}

std::string guitest::ForeignWindowsOver(wxWindow* window)
{
    // A connection of its own: the toolkit's has error handling of its own.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return "no display to look at";
    const wxRect r = ScreenPixelsOf(window);
    const std::string text = Describe(guitest::ForeignWindowsOver(display, {r.x, r.y, r.width, r.height}, getpid()));
    XCloseDisplay(display);
    return text;
}
