// One copy of the program per user; a lock left by a copy that died never
// keeps the next one from starting.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "InstanceLock.h"
#include "MyApp.h"

namespace
{
struct ProbeResult
{
    long exitCode;
    wxString errors;
};

// The lock is per process, so a second copy has to be a second process. It
// takes the lock where the program does: in its HOME, here home.
ProbeResult RunProbe(const wxString& user, const std::filesystem::path& home)
{
    const testproc::Finished run =
        testproc::RunBound({{INSTANCE_LOCK_PROBE, user.utf8_string(), ""}, {{"HOME", home.string()}}});
    return {run.status, wxString::FromUTF8(run.err)};
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A process id no process has any more.
pid_t DeadPid()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

std::filesystem::path PrivateHome()
{
    return testproc::MakeScratchFolder("quenvar-home");
}
}

TEST(MyAppTest, LocksLeftByCopiesThatDiedNeverBlockAStart)
{
    // A running program whose id a dead copy's lock may name after a restart.
    const pid_t sleeper = testproc::StartBound({{"sleep", "120"}, {}, {}, "/dev/null"});
    ASSERT_GT(sleeper, 0);
    const struct
    {
        const char* what;
        std::function<void(const std::filesystem::path&)> leave;
    } cases[] = {
        {"no lock file", [](const std::filesystem::path&) {}},
        {"a dead id", [](const std::filesystem::path& f) { std::ofstream(f) << DeadPid() << "\n"; }},
        {"an id reused by a running program", [&](const std::filesystem::path& f) { std::ofstream(f) << sleeper << "\n"; }},
        {"the toolkit's old form, a running id", [&](const std::filesystem::path& f) {
             std::ofstream(f, std::ios::binary) << sleeper << '\0';
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path home = PrivateHome();
        ASSERT_FALSE(home.empty());
        c.leave(home / "MyApp-tech");
        const ProbeResult run = RunProbe("tech", home);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(run.errors.empty()) << run.errors;
        // Ended normally: the lock went with it.
        EXPECT_FALSE(std::filesystem::exists(home / "MyApp-tech"));
        std::filesystem::remove_all(home);
    }
    EXPECT_EQ(kill(sleeper, 0), 0) << "the program whose id was reused is left alone";
    kill(sleeper, SIGKILL);
    waitpid(sleeper, nullptr, 0);
}

TEST(MyAppTest, SecondCopyIsRefusedWhileTheFirstRunsAndStartsOnceItEnded)
{
    const std::filesystem::path home = PrivateHome();
    ASSERT_FALSE(home.empty());
    const std::filesystem::path file = home / "MyApp-tech";
    EXPECT_EQ(MyApp::InstanceLockName("tech"), "MyApp-tech");

    std::unique_ptr<InstanceLock> first(MyApp::AcquireInstanceLock("tech", wxString(home.string())));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->GetState(), InstanceLock::HELD);
    EXPECT_EQ(ReadFile(file), std::to_string(getpid()) + "\n");

    const ProbeResult second = RunProbe("tech", home);
    EXPECT_EQ(second.exitCode, 1);
    // The program's words first; then which file is in the way, and whose.
    const wxString expected = wxString::Format(L"Program already running,aborting.\n锁文件 %s 由正在运行的进程 %ld 持有。\n",
                                               wxString(file.string()), static_cast<long>(getpid()));
    EXPECT_TRUE(second.errors.EndsWith(expected)) << second.errors;
    // The first copy keeps its lock, file and all.
    EXPECT_EQ(first->GetState(), InstanceLock::HELD);
    EXPECT_EQ(ReadFile(file), std::to_string(getpid()) + "\n");
    EXPECT_EQ(RunProbe("tech", home).exitCode, 1);

    // Another user has a lock of their own.
    const ProbeResult other = RunProbe("apprentice", home);
    EXPECT_EQ(other.exitCode, 0) << other.errors;

    first->Release();
    EXPECT_FALSE(std::filesystem::exists(file));
    const ProbeResult again = RunProbe("tech", home);
    EXPECT_EQ(again.exitCode, 0) << again.errors;
    std::filesystem::remove_all(home);
}
