// survey-cli started the local service for a run and is then ended from outside: the service
// must not outlive it, whichever signal ended it.

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace varnolt {
namespace {

using namespace std::chrono_literals;

// Whether something accepts connections on the loopback port.
bool Listening(int dPort)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(dPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool bConnected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bConnected;
}

bool StopsListeningWithin(int dPort, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Listening(dPort)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// survey-cli acquiring a zone over two tiles: it starts the local service, then waits on its
// standard input for the answer to "2 tiles, proceed?".
class TWaitingCommand {
public:
    TWaitingCommand()
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // A group of its own, so that whatever the command leaves running can be swept away
        // after the checks.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        std::vector<std::string> args{SURVEY_CLI_PROGRAM, "model",         "44.51,-72.03",
                                      "44.505,-71.97",    "44.55,-71.975", "44.545,-72.025"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"TMPDIR=" + testing::Env("VARNOLT_TEST_SCRATCH"), "VARNOLT_SRTM_ARCHIVE="};
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "TMPDIR=", 7) != 0 && std::strncmp(*e, "VARNOLT_SRTM_ARCHIVE=", 21) != 0) env.push_back(*e);
        }
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&FPid, SURVEY_CLI_PROGRAM, &actions, &attributes, argv.data(), envp.data()) != 0) FPid = -1;
        FGroup = FPid;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        close(in[0]);
        close(out[1]);
        FIn = in[1];
        FOut = out[0];
    }
    TWaitingCommand(const TWaitingCommand&) = delete;
    TWaitingCommand& operator=(const TWaitingCommand&) = delete;
    ~TWaitingCommand()
    {
        if (FGroup > 0) kill(-FGroup, SIGKILL);
        if (FPid > 0) waitpid(FPid, nullptr, 0);
        close(FIn);
        close(FOut);
    }

    // Reads the output until the question; the port of the service it started, or -1.
    int WaitForTheQuestion()
    {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (FOutput.find("[y/N]") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{FOut, POLLIN, 0};
            if (poll(&pfd, 1, 200) <= 0) continue;
            char buffer[512];
            const ssize_t n = read(FOut, buffer, sizeof buffer);
            if (n <= 0) break;
            FOutput.append(buffer, static_cast<std::size_t>(n));
        }
        std::smatch m;
        static const std::regex kService(R"(SRTM3 archive: http://127\.0\.0\.1:([0-9]+) \(local service\))");
        if (FOutput.find("[y/N]") == std::string::npos || !std::regex_search(FOutput, m, kService)) return -1;
        return std::stoi(m[1]);
    }

    // Sends the signal and waits for the command to end; its wait status.
    int EndWith(int dSignal)
    {
        kill(FPid, dSignal);
        int status = 0;
        waitpid(FPid, &status, 0);
        FPid = -1;
        return status;
    }

    const std::string& Output() const { return FOutput; }

private:
    pid_t FPid = -1;
    pid_t FGroup = -1;
    int FIn = -1;
    int FOut = -1;
    std::string FOutput;
};

TEST(CommandCleanup, TheLocalServiceEndsWithTheCommandWhateverSignalEndsIt)
{
    for (const int dSignal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(dSignal));
        TWaitingCommand command;
        const int dPort = command.WaitForTheQuestion();
        ASSERT_GT(dPort, 0) << command.Output();
        ASSERT_TRUE(Listening(dPort));
        const int status = command.EndWith(dSignal);
        // Ended by the signal itself, as a caller waiting for it expects.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == dSignal) << status;
        EXPECT_TRUE(StopsListeningWithin(dPort, 10s)) << "the service on port " << dPort << " outlived the command";
    }
}

} // namespace
} // namespace varnolt
