#include "localservice/TLocalServiceProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace varnolt {
namespace {

// Longest wait for the service to print its address.
constexpr int kStartTimeoutMs = 10000;
// Longest wait for the service to end after SIGTERM before it is killed.
constexpr int kStopTimeoutMs = 10000;

bool WaitForExit(pid_t pid, int dTimeoutMs, int& status)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dTimeoutMs);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        usleep(10000);
    }
}

} // namespace

std::string TLocalServiceProcess::ProgramPath()
{
    const char* overridePath = std::getenv("VARNOLT_LOCALSERVICE");
    if (overridePath != nullptr && *overridePath != '\0') return overridePath;
    return VARNOLT_LOCALSERVICE_PROGRAM;
}

TLocalServiceProcess::TLocalServiceProcess(const std::vector<std::string>& extraArgs)
{
    const std::string sProgram = ProgramPath();
    std::vector<std::string> args{sProgram, "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        FError = "cannot make a pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int dSpawn = posix_spawn(&pid, sProgram.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (dSpawn != 0) {
        close(out[0]);
        FError = "cannot start " + sProgram + ": " + std::strerror(dSpawn);
        return;
    }
    FPid = pid;

    // The first line of its output is the address.
    std::string sLine;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (sLine.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd pfd{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        sLine.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const auto eol = sLine.find('\n');
    if (eol == std::string::npos || sLine.compare(0, 7, "http://") != 0) {
        FError = "the local service printed no address";
        Stop();
        return;
    }
    FBaseUrl = sLine.substr(0, eol);
}

TLocalServiceProcess::~TLocalServiceProcess() { Stop(); }

bool TLocalServiceProcess::Stop()
{
    if (FPid <= 0) return false;
    const pid_t pid = FPid;
    FPid = -1;
    FBaseUrl.clear();
    kill(pid, SIGTERM);
    int status = 0;
    if (WaitForExit(pid, kStopTimeoutMs, status)) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

} // namespace varnolt
