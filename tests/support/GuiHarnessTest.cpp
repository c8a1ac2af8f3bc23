// Checks the GUI harness itself: a toolkit assertion must fail the test.

#include "ChildProcess.h"
#include "GuiTest.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>
#include <wx/arrstr.h>
#include <wx/utils.h>

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

TEST(GuiHarness, ToolkitAssertionBecomesFailure)
{
    wxGauge* gauge = new wxGauge(guitest::SharedFrame(), wxID_ANY, 14);
    const int before = guitest::AssertionCount();
    // A gauge value beyond its range asserts in the toolkit.
    EXPECT_NONFATAL_FAILURE(gauge->SetValue(15), "toolkit assertion");
    EXPECT_EQ(guitest::AssertionCount(), before + 1);
    gauge->Destroy();
}

TEST(GuiHarness, WaitForDrivesTimers)
{
    wxTimer timer;
    int fired = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++fired; });
    timer.Start(10);
    EXPECT_TRUE(guitest::WaitFor([&] { return fired >= 3; }));
    timer.Stop();
    EXPECT_FALSE(guitest::WaitFor([] { return false; }, std::chrono::milliseconds(20)));
}

namespace
{
// What a test sees of its desktop: the scale, a text's and a button's size,
// the theme's colour, GTK's own words once the locale is taken from the
// environment (as the program does).
wxString DesktopSeen()
{
    wxFrame* frame = guitest::SharedFrame();
    const wxSize text = frame->GetTextExtent("Quenvar 1.50");
    const wxSize button = wxButton(frame, wxID_ANY, "Quenvar").GetBestSize();
    const wxString face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).GetAsString(wxC2S_HTML_SYNTAX);
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "");
    const wxString cancel = wxString::FromUTF8(dgettext("gtk30", "_Cancel"));
    std::setlocale(LC_ALL, before.c_str());
    return wxString::Format("scale %g, text %dx%d, button %dx%d %s, %s", frame->GetContentScaleFactor(),
                            text.x, text.y, button.x, button.y, face, cancel);
}
}

TEST(GuiHarness, RunnersDesktopDoesNotReachTheTests)
{
    // The same test run again by itself below: it tells what it saw.
    if (std::getenv("QUENVAR_TELL_DESKTOP")) {
        std::cout << "desktop: " << DesktopSeen() << "\nhome: " << wxGetHomeDir() << "\n";
        return;
    }
    const wxString seen = DesktopSeen();
    // A runner's home with GTK settings of its own: a large font.
    const std::filesystem::path runnersHome = testproc::MakeScratchFolder("quenvar-runner");
    ASSERT_FALSE(runnersHome.empty());
    std::filesystem::create_directories(runnersHome / ".config/gtk-3.0");
    std::ofstream(runnersHome / ".config/gtk-3.0/settings.ini") << "[Settings]\ngtk-font-name=Sans 20\n";
    auto entries = [&] {
        const std::filesystem::recursive_directory_iterator all(runnersHome);
        return std::distance(begin(all), end(all));
    };
    const auto runnersEntries = entries();
    using Variables = std::vector<std::pair<std::string, std::string>>;
    const std::pair<const char*, Variables> runners[] = {
        {"HiDPI", {{"GDK_SCALE", "2"}, {"GDK_DPI_SCALE", "1.5"}}},
        {"Chinese", {{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "zh_CN"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}},
        {"German", {{"LC_ALL", "de_DE.UTF-8"}}},
        {"themed", {{"GTK_THEME", "Adwaita:dark"}}},
    };
    for (const auto& [name, variables] : runners) {
        testproc::Launch launch{{wxStandardPaths::Get().GetExecutablePath().utf8_string(),
                                 "--gtest_filter=GuiHarness.RunnersDesktopDoesNotReachTheTests",
                                 "--scale=" + std::to_string(wxRound(guitest::SharedFrame()->GetContentScaleFactor()))},
                                {{"QUENVAR_TELL_DESKTOP", "1"}, {"HOME", runnersHome.string()}}};
        for (const auto& [variable, value] : variables)
            launch.env.emplace_back(variable, value);
        const testproc::Finished run = testproc::RunBound(launch);
        EXPECT_EQ(0, run.status) << name << "\n" << run.err;
        wxString childSeen, childHome;
        for (const wxString& line : wxSplit(wxString::FromUTF8(run.out), '\n')) {
            line.StartsWith("desktop: ", &childSeen);
            line.StartsWith("home: ", &childHome);
        }
        EXPECT_EQ(seen.utf8_string(), childSeen.utf8_string()) << name;
        // A home of its own, gone when it ended; the runner's is left as it was.
        EXPECT_FALSE(childHome.empty()) << name;
        EXPECT_FALSE(std::filesystem::exists(childHome.utf8_string())) << name << ": " << childHome;
        EXPECT_EQ(runnersEntries, entries()) << name;
    }
    std::filesystem::remove_all(runnersHome);
}
