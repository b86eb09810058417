/*
 * Starts the binary as a child for one replay, feeds it the script through one pipe, collects its
 * answer through another, and turns exit status and answer into a ReplayOutcome. One poll loop
 * serves both pipes, because writing everything before reading could leave parent and child each
 * blocked on a full pipe. The pipes, pid and buffers are local to the call, so concurrent replays
 * share only the settings, which replay() does not change.
 */
#include "ProcessVerifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    bool open() {
        int fds[2];
        // Close-on-exec keeps these ends out of programs that other threads start meanwhile; a
        // stray copy of a write end would hide the end of file from the reader.
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    // The -1 makes a second close do nothing. Without it the destructor could close a number that
    // another thread has since been given.
    void closeRead() {
        if (read >= 0) close(read);
        read = -1;
    }
    void closeWrite() {
        if (write >= 0) close(write);
        write = -1;
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
};

ReplayOutcome failed(std::string why, bool boardFault = false) {
    ReplayOutcome outcome;
    outcome.why = std::move(why);
    outcome.boardFault = boardFault;
    return outcome;
}

}  // namespace

ProcessVerifier::ProcessVerifier(std::string binary, std::string contentDir, ReplayLimits limits)
    : binary_(std::move(binary)), contentDir_(std::move(contentDir)), limits_(limits) {}

ReplayOutcome ProcessVerifier::replay(std::uint32_t seed, const std::string& script) {
    // Everything the child needs is made before fork: between fork and exec a threaded
    // process may only make async-signal-safe calls.
    std::vector<std::string> args = {binary_, "--replay", "--seed", std::to_string(seed), "--seconds",
                                     std::to_string(limits_.maxSeconds), "--content", contentDir_};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must stay unchanged until execve.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Nothing of the server's environment reaches the game (an ads or content override would
    // play another game); no window and no sound device.
    std::string env1 = "SDL_VIDEODRIVER=dummy", env2 = "SDL_AUDIODRIVER=dummy";
    char* envp[] = {env1.data(), env2.data(), nullptr};
    // The soft limit sends SIGXCPU and the hard limit, a second later, SIGKILL: with 20 s, at 20
    // and 21. Both signals are reported below as too much CPU.
    const rlimit cpu{rlim_t(limits_.cpuSeconds), rlim_t(limits_.cpuSeconds + 1)};
    const rlimit memory{rlim_t(limits_.memoryBytes), rlim_t(limits_.memoryBytes)};
    const rlimit noCore{0, 0};
    const bool limitMemory = limits_.memoryBytes > 0;

    Pipe in, out;
    if (!in.open() || !out.open()) return failed("the board cannot start a replay (no pipe)", true);
    const pid_t pid = fork();
    if (pid < 0) return failed("the board cannot start a replay (no process)", true);
    if (pid == 0) {
        // The copies made by dup2 do not carry close-on-exec, so descriptors 0 and 1 survive
        // execve.
        dup2(in.read, 0);
        dup2(out.write, 1);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, 2);
        // The server's sockets and database files stay out of the child.
        close_range(3, ~0U, 0);
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &noCore);
        if (limitMemory) setrlimit(RLIMIT_AS, &memory);
        execve(argv[0], argv.data(), envp);
        // Reached only when execve fails. _exit skips the exit handlers copied from the server,
        // and the nonzero status becomes "the replay process failed".
        _exit(127);
    }
    // The parent drops the child's ends: while it held out.write itself, read would never report
    // the end of the answer.
    in.closeRead();
    out.closeWrite();

    // The script is written while the child reads it; a child that dies early closes its end
    // (EPIPE, not SIGPIPE: the server ignores that signal).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.wallSeconds);
    std::size_t written = 0;
    std::string answer;
    bool timedOut = false;
    fcntl(in.write, F_SETFL, O_NONBLOCK);
    fcntl(out.read, F_SETFL, O_NONBLOCK);
    if (script.empty()) in.closeWrite();
    while (out.read >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // revents starts at 0, so a poll that was interrupted passes both tests below and the loop
        // works out the time left again.
        pollfd fds[2] = {{out.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
        const int n = poll(fds, in.write >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (n < 0 && errno != EINTR) break;
        if (in.write >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t w = write(in.write, script.data() + written, script.size() - written);
            if (w > 0) written += static_cast<std::size_t>(w);
            if (w < 0 && errno != EAGAIN && errno != EINTR) in.closeWrite();
            // Closing the pipe is how the child learns that the script is complete.
            if (written == script.size()) in.closeWrite();
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[4096];
            const ssize_t r = read(out.read, buffer, sizeof buffer);
            // Output past the cap is still read but dropped, so the child cannot block on a full
            // pipe. The size is tested before appending, so answer holds at most 65535 + 4096
            // bytes.
            if (r > 0 && answer.size() < 65536) answer.append(buffer, static_cast<std::size_t>(r));
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) out.closeRead();
        }
    }
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) return failed("the replay took longer than " + std::to_string(limits_.wallSeconds) + " s");
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU || sig == SIGKILL)
            return failed("the replay used more than its " + std::to_string(limits_.cpuSeconds) + " s of CPU");
        return failed("the replay stopped on signal " + std::to_string(sig));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return failed("the replay process failed");
    return outcomeFromJson(answer);
}
