#include "localservice/TLocalServiceProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

// The services running now, for the signal handler: lock-free atomics are safe to read there.
constexpr int kMaxServices = 16;
std::atomic<pid_t> gRunning[kMaxServices];
static_assert(std::atomic<pid_t>::is_always_lock_free);

void Register(pid_t pid)
{
    for (auto& slot : gRunning) {
        pid_t none = 0;
        if (slot.compare_exchange_strong(none, pid)) return;
    }
}

void Unregister(pid_t pid)
{
    for (auto& slot : gRunning) {
        pid_t expected = pid;
        if (slot.compare_exchange_strong(expected, 0)) return;
    }
}

// Stops the services, then lets the signal end the process as it would have without us.
extern "C" void StopServicesAndDie(int dSignal)
{
    for (auto& slot : gRunning) {
        const pid_t pid = slot.load();
        if (pid > 0) kill(pid, SIGTERM);
    }
    signal(dSignal, SIG_DFL);
    raise(dSignal);
}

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
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    // Whether exec worked comes back through a pipe closed by exec itself.
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        FError = "cannot make a pipe";
        return;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec. The service ends with the thread
        // that started it, even when that thread's process is killed outright.
        close(out[0]);
        close(status[0]);
        int dErrno = 0;
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0) {
            dErrno = errno;
        } else if (getppid() != parent) {
            dErrno = ESRCH; // the parent is already gone
        } else if (dup2(out[1], STDOUT_FILENO) < 0) {
            dErrno = errno;
        } else {
            execve(sProgram.c_str(), argv.data(), envp.data());
            dErrno = errno;
        }
        [[maybe_unused]] const ssize_t dIgnored = write(status[1], &dErrno, sizeof dErrno);
        _exit(127);
    }
    const int dForkErrno = errno;
    close(out[1]);
    close(status[1]);
    int dChildErrno = 0;
    ssize_t dStatusBytes = -1;
    if (pid > 0) {
        do {
            dStatusBytes = read(status[0], &dChildErrno, sizeof dChildErrno);
        } while (dStatusBytes < 0 && errno == EINTR);
    }
    close(status[0]);
    if (pid < 0 || dStatusBytes > 0) {
        close(out[0]);
        if (pid > 0) waitpid(pid, nullptr, 0);
        FError = "cannot start " + sProgram + ": " + std::strerror(pid < 0 ? dForkErrno : dChildErrno);
        return;
    }
    FPid = pid;
    Register(pid);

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
    Unregister(pid);
    int status = 0;
    if (WaitForExit(pid, kStopTimeoutMs, status)) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

void TLocalServiceProcess::StopServicesOnSignals()
{
    struct sigaction action {};
    action.sa_handler = StopServicesAndDie;
    sigemptyset(&action.sa_mask);
    for (const int dSignal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(dSignal, &action, nullptr);
}

} // namespace varnolt
