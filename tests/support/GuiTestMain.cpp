// Shared main for GUI tests: starts the toolkit without showing a window, on
// a desktop of its own (scale, locale, HOME), and turns every toolkit
// assertion into a test failure.

#include "ChildProcess.h"
#include "GuiTest.h"
#include "TestDesktop.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace
{
int g_assertions = 0;
// Constant-initialized: set from other files' static initializers.
const char* g_desktopLocale = "C.UTF-8";

// "--scale=N" asks for a content scale of N (CTest's "scale2." runs); it is
// taken out of argv. 1 without it, whatever GDK_SCALE the runner has.
int TakeScaleArgument(int& argc, char** argv)
{
    int scale = 1;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scale=", 8) == 0)
            scale = std::max(1, std::atoi(argv[i] + 8));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return scale;
}

// A home of this process: what the toolkit and the program keep under HOME
// (settings, recent files, the per-user lock) neither reads the runner's
// nor is left in it.
std::filesystem::path MakePrivateHome()
{
    const std::filesystem::path home = testproc::MakeScratchFolder("quenvar-home");
    if (!home.empty())
        setenv("HOME", home.c_str(), 1);
    return home;
}

// Xvfb, unless started with -noreset, resets itself whenever its last client
// leaves and refuses connections meanwhile: with tests starting one after
// another, now and then one found no display. A connection of our own, tried
// until the server takes it, lets the toolkit's find the server up and keeps
// it from resetting until this process ends.
Display* HoldDisplay()
{
    if (!std::getenv("DISPLAY"))
        return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;)
    {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        if (std::chrono::steady_clock::now() >= deadline)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class GuiTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func,
                  const wxString& cond, const wxString& msg)
{
    ++g_assertions;
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion in " << func.utf8_str().data() << ": "
        << cond.utf8_str().data() << " " << msg.utf8_str().data();
}
}

int guitest::AssertionCount()
{
    return g_assertions;
}

void guitest::SetDesktopLocale(const char* locale)
{
    g_desktopLocale = locale;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (done by CTest before a run) needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    guitest::PinDesktop(TakeScaleArgument(argc, argv), g_desktopLocale);
    const std::filesystem::path home = MakePrivateHome();
    if (home.empty()) {
        fprintf(stderr, "cannot make a home for the tests\n");
        return 2;
    }
    struct RemoveHome
    {
        std::filesystem::path path;
        ~RemoveHome()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removeHome{home};

    Display* held = HoldDisplay();
    struct Release
    {
        Display* display;
        ~Release()
        {
            if (display)
                XCloseDisplay(display);
        }
    } release{held};

    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 2;
    }
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 2;
    }
    wxSetAssertHandler(FailOnAssert);
    // Log messages would open modal boxes; print them instead.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    const int result = RUN_ALL_TESTS();

    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
