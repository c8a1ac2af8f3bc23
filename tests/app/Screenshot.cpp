#include "Screenshot.h"

#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "ChildProcess.h"
#include "GuiTest.h"

#include <iostream>

bool SaveScreenshotIfAsked(wxWindow* window, const wxString& fileName, bool wholeWindow)
{
    wxString dir;
    if (!wxGetEnv("QUENVAR_SCREENSHOT_DIR", &dir) || dir.empty())
        return true;
    // With no window manager on the virtual display nothing activates a
    // window but this raise, which sets the input focus itself; GTK learns
    // of it only later, and until then draws the window's texts greyed out.
    window->Raise();
    auto* top = wxDynamicCast(wxGetTopLevelParent(window), wxTopLevelWindow);
    if (!top || !guitest::WaitFor([top] { return top->IsActive(); }))
        return false;
    window->Refresh();
    window->Update();
    guitest::ProcessPendingEvents();

    // The virtual display has no window manager: the window is undecorated
    // and may not sit where it asked to be, so ask the display where its
    // client area really is.
    const wxRect rect = wholeWindow ? window->GetScreenRect()
                                    : wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
    const std::string cover = guitest::ForeignWindowsOver(window);
    if (!cover.empty()) {
        std::cerr << "not taken: " << cover << " covers the window\n";
        return false;
    }
    const wxString path = wxFileName(dir, fileName).GetFullPath();
    const wxString crop = wxString::Format("%dx%d+%d+%d", rect.width, rect.height, rect.x, rect.y);
    return testproc::RunBound({{"import", "-window", "root", "-crop", crop.ToStdString(), "+repage",
                                std::string(path.fn_str())}})
               .status == 0;
}
