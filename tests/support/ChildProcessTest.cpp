// A test process killed in the middle of its run takes what it started
// along: the program, and its scratch folder.

#include "ChildProcess.h"
#include "GuiTest.h"

#include <gtest/gtest.h>
#include <wx/stdpaths.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

TEST(GuiHarness, WhatAKilledTestStartedEndsWithIt)
{
    // The same test run again below, as the test that is killed: it starts a
    // program and a scratch folder, says which, and waits to be killed.
    if (const char* report = std::getenv("QUENVAR_START_AND_HOLD")) {
        const pid_t program = testproc::StartBound({{"sleep", "120"}, {}, {}, "/dev/null"});
        const std::filesystem::path scratch = testproc::MakeScratchFolder("quenvar-held");
        std::ofstream(scratch / "log") << "the program writes here\n";
        {
            std::ofstream(std::string(report) + ".part") << program << " " << scratch.string() << "\n";
        }
        std::filesystem::rename(std::string(report) + ".part", report);
        std::this_thread::sleep_for(std::chrono::seconds(120));
        return;
    }

    const std::filesystem::path dir = testproc::MakeScratchFolder("quenvar-killed");
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path report = dir / "started";
    const pid_t killed = testproc::StartBound(
        {{wxStandardPaths::Get().GetExecutablePath().utf8_string(), "--gtest_filter=GuiHarness.WhatAKilledTestStartedEndsWithIt"},
         {{"QUENVAR_START_AND_HOLD", report.string()}},
         {},
         dir / "output"});
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(guitest::WaitFor([&] { return std::filesystem::exists(report); }, std::chrono::seconds(60)))
        << "the test to be killed never said what it started";
    pid_t program = 0;
    std::string scratch;
    std::ifstream(report) >> program >> scratch;
    ASSERT_GT(program, 0);
    ASSERT_FALSE(testproc::HasEnded(program));
    ASSERT_TRUE(std::filesystem::exists(scratch));

    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    EXPECT_TRUE(guitest::WaitFor([&] { return testproc::HasEnded(program); }, std::chrono::seconds(3)))
        << "process " << program << " outlived the test that started it";
    EXPECT_TRUE(guitest::WaitFor([&] { return !std::filesystem::exists(scratch); }, std::chrono::seconds(3)))
        << scratch << " outlived the test that made it";
    if (!testproc::HasEnded(program))
        kill(program, SIGKILL);
    std::filesystem::remove_all(dir);
}
