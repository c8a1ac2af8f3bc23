#ifndef QUENVAR_TESTS_CHILDPROCESS_H
#define QUENVAR_TESTS_CHILDPROCESS_H

// Processes and scratch folders a test starts end with the test, however the
// test ends: returns, fails, crashes, is killed or timed out by CTest. A
// program left behind would stay on the display the other tests share.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testproc
{
struct Launch
{
    using Variables = std::vector<std::pair<std::string, std::string>>;
    Launch(std::vector<std::string> argv_, Variables env_ = {}, std::filesystem::path directory_ = {},
           std::filesystem::path output_ = {})
        : argv(std::move(argv_)), env(std::move(env_)), directory(std::move(directory_)), output(std::move(output_))
    {
    }

    std::vector<std::string> argv;    // argv[0] looked up in PATH
    Variables env;                    // set in the child's environment
    std::filesystem::path directory;  // empty: this process's
    std::filesystem::path output;     // stdout and stderr; empty: this process's
};

// Starts the program; the kernel kills it when this process ends. Only the
// thread that calls this may end before the child: the main thread.
// -1 when it could not be started.
pid_t StartBound(const Launch& launch);

struct Finished
{
    int status = -1;    // exit code, 128 + signal, -1: could not start
    std::string out;
    std::string err;
};

// Runs the program to its end as StartBound does, with its output captured
// (launch.output is ignored).
Finished RunBound(const Launch& launch);

// Whether the process has ended (a zombie nobody reaped has ended too).
bool HasEnded(pid_t pid);

// Removes path once this process has ended, however it ends: a watcher
// outside this process's tree waits for it. The caller may remove it sooner.
void RemoveWhenThisProcessEnds(const std::filesystem::path& path);

// A new folder prefix-XXXXXX under the temporary directory, removed as
// RemoveWhenThisProcessEnds says; empty when it could not be made.
std::filesystem::path MakeScratchFolder(const std::string& prefix);
}

#endif
