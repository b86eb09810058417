/*
 * Starts the board server or, when the first argument is --replay, plays a single script and
 * prints its outcome. In server mode main reads the options, settles the content folder and the
 * database, then builds a verifier from the path of its own binary and hands it to the server.
 * Replay mode takes its seed, length and content folder from the command line and its script from
 * stdin. A signal reaches the serving loop through one file-level pointer.
 */
#include "BoardServer.h"
#include "BuildId.h"
#include "ProcessVerifier.h"
#include "Replay.h"
#include "Runtime.h"
#include "platform/scene/Log.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

const char* const kUsage =
    "usage: quivvle-board [options]\n"
    "  --host ADDRESS     address to listen on (default 127.0.0.1)\n"
    "  --port N           port to listen on (default 8765; 0: any free one)\n"
    "  --data-dir DIR     folder of the SQLite board, board.sqlite (default ./board-data)\n"
    "  --db ADDRESS       a postgresql://... address, or an SQLite file, instead\n"
    "  --workers N        replays run at once (default: half the cores)\n"
    "  --queue N          runs waiting or replaying before submissions get 429 (default 64)\n"
    "  --content DIR      the game content replays use (default: this build's)\n"
    "  --help             this text\n";

// Returns the exit status, so a caller can report and leave in one statement: 2 marks a refused
// set-up, 1 an exception caught in main.
int usageError(const std::string& message) {
    std::fprintf(stderr, "quivvle-board: %s\n%s", message.c_str(), kUsage);
    return 2;
}

// Takes the whole text or nothing: "80x" stops at the x and an empty string converts no digits, so
// both give nullopt. strtol sets errno on overflow but does not clear it on success, hence the
// reset beforehand. Both bounds are inclusive.
std::optional<long> number(const char* text, long low, long high) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || n < low || n > high) return std::nullopt;
    return n;
}

// The replay mode the server runs in its child processes: the script comes on stdin, the
// outcome goes to stdout as one JSON line.
int replayMode(int argc, char** argv) {
    std::optional<long> seed, seconds;
    std::string content;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        // The upper bound is the largest 32-bit unsigned value, so the cast below loses nothing.
        if (option == "--seed") seed = number(argv[i + 1], 0, 4294967295L);
        else if (option == "--seconds") seconds = number(argv[i + 1], 1, 100000);
        else if (option == "--content") content = argv[i + 1];
    }
    // A value out of range leaves its optional empty, so "--seconds 0" ends here just as a missing
    // option does.
    if (!seed || !seconds || content.empty()) return usageError("--replay needs --seed, --seconds and --content");
    qv::Log::setEcho(qv::Log::Echo::Nothing);
    // The game reads its script from a file: a memory one, since stdin is a pipe.
    std::string script;
    char buffer[65536];
    // One read may return only part of what a pipe will carry, so this goes on until the writer
    // closes its end.
    for (ssize_t n; (n = read(0, buffer, sizeof buffer)) > 0;) script.append(buffer, static_cast<std::size_t>(n));
    const int file = memfd_create("script", 0);
    if (file < 0 || write(file, script.data(), script.size()) != static_cast<ssize_t>(script.size()))
        return usageError("cannot keep the script");
    // Opening the descriptor's /proc path starts at offset 0, although the write left this
    // descriptor at the end. It must stay open while the replay runs, as the path names it.
    const ReplayOutcome outcome = replayInProcess(static_cast<std::uint32_t>(*seed), "/proc/self/fd/" + std::to_string(file),
                                                  content, static_cast<double>(*seconds));
    std::printf("%s\n", outcomeToJson(outcome).c_str());
    return 0;
}

// Set only once the server is bound; while it is null, the handler does nothing.
BoardServer* running = nullptr;
void onSignal(int) {
    if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--replay") return replayMode(argc, argv);

    std::string host = "127.0.0.1", dataDir = "board-data", db, content;
    long port = 8765, queue = 64;
    // hardware_concurrency may return 0 when the count is unknown, and one core halves to 0; both
    // become 1, while 8 cores give 4.
    long workers = std::max(1u, std::thread::hardware_concurrency() / 2);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) return usageError(option + " needs a value");
        const char* value = argv[++i];
        // A number out of range fails its branch and falls to the last one, so "--port 70000" is
        // reported as a bad option.
        std::optional<long> n;
        if (option == "--host") host = value;
        else if (option == "--data-dir") dataDir = value;
        else if (option == "--db") db = value;
        else if (option == "--content") content = value;
        else if (option == "--port" && (n = number(value, 0, 65535))) port = *n;
        else if (option == "--workers" && (n = number(value, 1, 256))) workers = *n;
        else if (option == "--queue" && (n = number(value, 1, 100000))) queue = *n;
        else return usageError("bad option " + option + " " + value);
    }

    RuntimeOptions contentOptions;
    contentOptions.contentDir = content;
    content = std::filesystem::absolute(Runtime::contentRoot(contentOptions)).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(content + "/scenes/scenes.json", ec))
        return usageError("no game content at " + content);
    if (db.empty()) {
        // A folder that already exists is no error, so later starts reuse it.
        std::filesystem::create_directories(dataDir, ec);
        if (ec) return usageError("cannot make the data folder " + dataDir + ": " + ec.message());
        db = (std::filesystem::path(dataDir) / "board.sqlite").string();
    }
    std::error_code selfError;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", selfError).string();
    if (selfError) return usageError("cannot find the board's own binary for replays");

    // A client that goes away mid-answer must not end the server.
    signal(SIGPIPE, SIG_IGN);
    qv::Log::setEcho(qv::Log::Echo::Nothing);
    try {
        // Locals are destroyed in reverse order: the server goes before the verifier and the
        // database it was given.
        std::unique_ptr<Database> database = openDatabase(db);
        BoardConfig config;
        config.rules.buildId = boardBuildId();
        config.workers = static_cast<int>(workers);
        config.maxWaiting = static_cast<int>(queue);
        ReplayLimits limits;
#if defined(__SANITIZE_ADDRESS__)
        limits.memoryBytes = 0;
#endif
        ProcessVerifier verifier(self, content, limits);
        BoardServer server(config, *database, verifier);
        // The cutoff is 86,400,000 ms, one day, before now, and is applied before the port is
        // bound.
        server.store().pruneJobs(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count() -
                                 std::int64_t{24} * 3600 * 1000);
        const int bound = server.bind(host, static_cast<int>(port));
        if (bound < 0) return usageError("cannot listen on " + host + ":" + std::to_string(port));
        running = &server;
        signal(SIGINT, onSignal);
        signal(SIGTERM, onSignal);
        std::printf("quivvle-board: build %s, listening on http://%s:%d, %ld replay workers\n", boardBuildId(),
                    host.c_str(), bound, workers);
        // Stdout is fully buffered when it is a pipe or a file; without the flush, a process
        // waiting to read the port chosen for "--port 0" would see nothing yet.
        std::fflush(stdout);
        server.serve();
        // The server is destroyed when this block ends, so a later signal must not find it.
        running = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quivvle-board: %s\n", e.what());
        return 1;
    }
    return 0;
}
