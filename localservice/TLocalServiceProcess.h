#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace varnolt {

/// Runs the project's local service (survey-localservice) as a child process on an ephemeral
/// loopback port, for tests and offline runs: starts it, reads the address it prints, and
/// stops it (SIGTERM, then waits) when destroyed.
///
/// The service never outlives its parent: it receives SIGTERM when the thread that started it
/// ends (so start it from a thread that lives as long as it is needed), which covers a parent
/// killed outright; StopServicesOnSignals stops it before the parent ends by a signal.
class TLocalServiceProcess {
public:
    /// Starts the service with "--port 0" followed by extraArgs (for instance "--data", a
    /// folder). The program is the one built with the project, or the file named by the
    /// environment variable VARNOLT_LOCALSERVICE when set. On failure IsRunning() is false and
    /// Error() says why.
    explicit TLocalServiceProcess(const std::vector<std::string>& extraArgs = {});
    TLocalServiceProcess(const TLocalServiceProcess&) = delete;
    TLocalServiceProcess& operator=(const TLocalServiceProcess&) = delete;
    ~TLocalServiceProcess();

    bool IsRunning() const { return FPid > 0; }
    /// "http://127.0.0.1:PORT", no trailing slash; "" when not running.
    const std::string& BaseUrl() const { return FBaseUrl; }
    const std::string& Error() const { return FError; }

    /// Asks the service to stop and waits for it. True when it ended by itself with status 0.
    bool Stop();

    /// Path of the service program this build made.
    static std::string ProgramPath();

    /// Makes SIGINT, SIGTERM, SIGHUP and SIGQUIT first stop every service this process runs,
    /// then end the process as the signal would have. For a program's main, once.
    static void StopServicesOnSignals();

private:
    pid_t FPid = -1;
    std::string FBaseUrl;
    std::string FError;
};

} // namespace varnolt
