// The real program against a simulated ECU on a pseudo-terminal: started
// under the display in a scratch folder whose "Oskat.ini" names the pty.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <poll.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include "ChildProcess.h"
#include "DisplaySearch.h"
#include "SimulatedEcu.h"
#include "TestDesktop.h"

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The program finds its windows through X on the tests' own desktop, not
// the runner's; set before any thread starts, the program inherits it.
const bool kDesktopPinned = (guitest::PinDesktop(1, "C.UTF-8"), true);

struct Seen
{
    Clock::time_point when;
    SimulatedEcu::Bytes frame;
};

class QuenvarRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        m_dir = testproc::MakeScratchFolder("quenvar-e2e");
        ASSERT_FALSE(m_dir.empty());
        ASSERT_TRUE(m_ecu.IsOpen());
        // The program reads in its own process, so delivery cannot be watched.
        m_ecu.SetWaitForDelivery(false);
        std::ofstream(m_dir / "Oskat.ini") << "Port=" << m_ecu.SlavePath() << "\n";
    }

    void TearDown() override
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (HasFailure() && !m_dir.empty()) {
            std::ifstream log(m_dir / "quenvar.log");
            std::cerr << "--- program output ---\n" << log.rdbuf() << "\n";
        }
        std::error_code ignored;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ignored);
    }

    // The program ends with this process, however it ends: a test that
    // dies must not leave it on the display the other tests share.
    void Start()
    {
        // Own home too: the per-user lock lives there.
        m_pid = testproc::StartBound({{QUENVAR_BINARY}, {{"HOME", m_dir.string()}}, m_dir, m_dir / "quenvar.log"});
        ASSERT_GT(m_pid, 0);
    }

    // Asks the program's main window to close, as a window manager's close
    // button does; false when no window of the program was found.
    bool CloseWindow()
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        const Window window = guitest::FindWindowOfProcess(display, m_pid);
        if (window) {
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
        }
        XCloseDisplay(display);
        return window != 0;
    }

    // Waits for the program to end; its exit status, or -1 at the deadline.
    int WaitExit(Clock::duration deadline)
    {
        const auto end = Clock::now() + deadline;
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            Serve(20ms);
        }
        return -1;
    }

    bool Alive()
    {
        int status = 0;
        return m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == 0;
    }

    // Serves the ECU for a while, recording each request with its time.
    void Serve(Clock::duration span)
    {
        const auto end = Clock::now() + span;
        while (Clock::now() < end) {
            pollfd pfd = {m_ecu.MasterFd(), POLLIN, 0};
            poll(&pfd, 1, 10);
            m_ecu.Service();
            for (const SimulatedEcu::Bytes& frame : m_ecu.Received())
                m_seen.push_back({Clock::now(), frame});
            m_ecu.ClearReceived();
        }
    }

    // Serves until a request with the command arrives; false at the deadline.
    bool ServeUntil(unsigned char command, Clock::duration deadline)
    {
        const auto end = Clock::now() + deadline;
        const std::size_t from = m_seen.size();
        while (Clock::now() < end) {
            Serve(20ms);
            for (std::size_t i = from; i < m_seen.size(); ++i) {
                if (m_seen[i].frame.size() > 1 && m_seen[i].frame[1] == command)
                    return true;
            }
        }
        return false;
    }

    int Count(unsigned char command, Clock::time_point from,
              Clock::time_point to = Clock::time_point::max()) const
    {
        int n = 0;
        for (const Seen& s : m_seen) {
            if (s.when >= from && s.when < to && s.frame.size() > 1 && s.frame[1] == command)
                ++n;
        }
        return n;
    }

    std::filesystem::path m_dir;
    SimulatedEcu m_ecu;
    pid_t m_pid = -1;
    std::vector<Seen> m_seen;
};
}

TEST_F(QuenvarRun, PollsLiveDataAndRidesOutBadSpells)
{
    Start();
    // A sanitizer build takes a while to show its window.
    ASSERT_TRUE(ServeUntil(12, 60s)) << "no request from the program";
    ASSERT_FALSE(m_seen.empty());
    EXPECT_EQ(m_seen.front().frame, (SimulatedEcu::Bytes{0xAA, 0x0C, 0x01, 0xB7}));

    // Live data about ten times a second (one request every second tick).
    ASSERT_TRUE(ServeUntil(1, 5s));
    auto from = Clock::now();
    Serve(3s);
    const int live = Count(1, from);
    std::cout << "live-data requests in 3 s: " << live << "\n";
    EXPECT_GE(live, 15);
    EXPECT_LE(live, 40);
    EXPECT_TRUE(Alive());

    // Corrupt replies and line noise: the program resends and carries on.
    m_ecu.CorruptNextReplies(6);
    m_ecu.SendRaw({0x00, 0x13, 0x55, 0xFF, 0x01, 0x39, 0x0C, 0x7E, 0x80, 0x00});
    Serve(1s);
    from = Clock::now();
    Serve(2s);
    EXPECT_GE(Count(1, from), 10);
    EXPECT_TRUE(Alive());

    // A short silence (fewer than fourteen empty reads): the unanswered
    // request keeps going out, and live data resumes when the ECU answers.
    // It starts just after a history write (every 50 ticks) is done with:
    // that 258-byte request rightly goes out only as often as the line can
    // carry it.
    ASSERT_TRUE(ServeUntil(59, 20s));
    ASSERT_TRUE(ServeUntil(1, 5s));
    m_ecu.SetSilent(true);
    from = Clock::now();
    Serve(400ms);
    EXPECT_GE(static_cast<int>(m_seen.size()), 1);
    EXPECT_GE(Count(1, from) + Count(59, from), 3);
    m_ecu.SetSilent(false);
    from = Clock::now();
    Serve(2s);
    EXPECT_GE(Count(1, from), 10);
    EXPECT_TRUE(Alive());

    // A long silence: the link is given up and the program goes quiet, but
    // keeps running.
    m_ecu.SetSilent(true);
    const auto silence = Clock::now();
    Serve(3s);
    const auto quiet = silence + 2s;
    EXPECT_EQ(Count(1, quiet) + Count(12, quiet) + Count(59, quiet), 0);
    EXPECT_GE(Count(1, silence), 5);
    EXPECT_TRUE(Alive());
}

TEST_F(QuenvarRun, ClosingTheWindowSavesThePortReleasesTheLockAndEnds)
{
    // Kept elsewhere and linked in: the link stays, its file is written.
    std::filesystem::remove(m_dir / "Oskat.ini");
    std::filesystem::create_directory(m_dir / "conf");
    std::filesystem::create_symlink("conf/Oskat.ini", m_dir / "Oskat.ini");
    {
        std::ofstream(m_dir / "conf" / "Oskat.ini") << "Port=" << m_ecu.SlavePath() << "\n[Old]\nKey=1\n";
    }
    Start();
    ASSERT_TRUE(ServeUntil(1, 60s)) << "the program never asked for live data";
    ASSERT_TRUE(CloseWindow());
    EXPECT_EQ(WaitExit(20s), 0);

    std::ifstream in(m_dir / "conf" / "Oskat.ini");
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Port=" + m_ecu.SlavePath() + "\n");
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "Oskat.ini"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir / "conf"), {}), 1);
    // The program ends without tearing down; its lock goes all the same.
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_dir / (std::string("MyApp-") + user->pw_name)));
}
