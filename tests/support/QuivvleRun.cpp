/*
 * Starts the built binary with posix_spawn and turns the way it ended into one number. runQuivvle
 * simply chains the other two, so a failed start passes through waitForQuivvle as -1.
 */
#include "support/QuivvleRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t startQuivvle(const std::vector<std::string>& args, const std::filesystem::path& stderrFile) {
    std::vector<std::string> line{QUIVVLE_BINARY};
    line.insert(line.end(), args.begin(), args.end());
    // These pointers lead into the strings of `line`, which must stay unchanged until the spawn
    // returns.
    std::vector<char*> argv;
    for (std::string& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    return spawned == 0 ? pid : -1;
}

int waitForQuivvle(pid_t pid) {
    int status = 0;
    // The check on pid comes first because waitpid(-1) would wait for any child at all.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runQuivvle(const std::vector<std::string>& args, const std::filesystem::path& stderrFile) {
    return waitForQuivvle(startQuivvle(args, stderrFile));
}
