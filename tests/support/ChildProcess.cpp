#include "ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Everything the child needs, made before the fork: a forked copy of a
// threaded process may only make system calls until it execs.
struct Prepared
{
    std::vector<std::string> envStrings;
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::string directory;
    std::string output;

    explicit Prepared(const testproc::Launch& launch)
        : directory(launch.directory.string()), output(launch.output.string())
    {
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            bool replaced = false;
            for (const auto& [name, value] : launch.env)
                replaced = replaced || text.compare(0, name.size() + 1, name + "=") == 0;
            if (!replaced)
                envStrings.push_back(text);
        }
        for (const auto& [name, value] : launch.env)
            envStrings.push_back(name + "=" + value);
        for (std::string& entry : envStrings)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        for (const std::string& arg : launch.argv)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
    }
};

// In the child: asks to be killed with its parent, then becomes the program.
// outFd/errFd replace stdout/stderr when not -1.
[[noreturn]] void BecomeBound(const Prepared& p, pid_t parent, int outFd, int errFd)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the request was made.
    if (getppid() != parent)
        _exit(127);
    if (!p.directory.empty() && chdir(p.directory.c_str()) != 0)
        _exit(126);
    if (outFd >= 0)
        dup2(outFd, 1);
    if (errFd >= 0)
        dup2(errFd, 2);
    execvpe(p.argv[0], p.argv.data(), p.envp.data());
    _exit(127);
}

int StatusOf(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}

pid_t testproc::StartBound(const Launch& launch)
{
    if (launch.argv.empty())
        return -1;
    const Prepared prepared(launch);
    int outFd = -1;
    if (!prepared.output.empty()) {
        outFd = open(prepared.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (outFd < 0)
            return -1;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        BecomeBound(prepared, parent, outFd, outFd);
    if (outFd >= 0)
        close(outFd);
    return pid;
}

testproc::Finished testproc::RunBound(const Launch& launch)
{
    Finished result;
    if (launch.argv.empty())
        return result;
    const Prepared prepared(launch);
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        BecomeBound(prepared, parent, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }
    // Both pipes are read as they fill: a child with much to say on one
    // would otherwise stall while this waits on the other.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int pending = 2;
    while (pending > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --pending;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = StatusOf(status);
    return result;
}

bool testproc::HasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return true;
    // pid (name) state ...: the name may hold blanks and parentheses.
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z' ||
           text[close + 2] == 'X';
}

namespace
{
// The writing end of the watcher's pipe: only this process holds it, so the
// kernel closes it whatever ends the process, and the watcher then removes
// every path it was given. The watcher runs in a shell that its starting
// shell leaves behind, outside this process's tree, so that a CTest
// timeout, which kills a test's descendants, does not take it along. A
// program killed at the same moment may still be writing: the removal is
// tried again for a few seconds.
int StartWatcher()
{
    static const char* const kWatcher =
        "(while IFS= read -r path <&3; do set -- \"$@\" \"$path\"; done;"
        " for _ in 1 2 3 4 5 6 7 8 9 10; do rm -rf -- \"$@\"; left=0;"
        " for path; do [ -e \"$path\" ] && left=1; done; [ $left = 0 ] && exit 0; sleep 0.3; done)"
        " </dev/null >/dev/null 2>&1 &";
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[1]);
        if (fds[0] == 3) {
            fcntl(3, F_SETFD, 0);
        } else {
            dup2(fds[0], 3);
            close(fds[0]);
        }
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execl("/bin/sh", "sh", "-c", kWatcher, "sh", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[0]);
    if (pid < 0) {
        close(fds[1]);
        return -1;
    }
    waitpid(pid, nullptr, 0);
    return fds[1];
}
}

void testproc::RemoveWhenThisProcessEnds(const std::filesystem::path& path)
{
    static std::mutex mutex;
    static int watcher = -1;
    const std::lock_guard<std::mutex> lock(mutex);
    if (watcher < 0)
        watcher = StartWatcher();
    const std::string line = path.string() + "\n";
    if (watcher >= 0 && write(watcher, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        perror("cannot hand a scratch folder to its watcher");
}

std::filesystem::path testproc::MakeScratchFolder(const std::string& prefix)
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / prefix).string() + "-XXXXXX";
    if (error || !mkdtemp(pattern.data()))
        return {};
    RemoveWhenThisProcessEnds(pattern);
    return pattern;
}
