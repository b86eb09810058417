#include "replay/RunStore.h"

#include "platform/scene/Log.h"
#include "platform/storage/StoredFile.h"
#include "replay/DayClock.h"

#include <system_error>
#include <vector>

RunStore::RunStore(std::filesystem::path dataFolder)
    : folder_(dataFolder.empty() ? std::filesystem::path{} : dataFolder / "runs") {}

std::optional<GhostRun> RunStore::load(const std::string& name) {
    if (auto it = memory_.find(name); it != memory_.end()) return *it->second;
    if (folder_.empty()) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::exists(fileOf(name), ec) && !std::filesystem::exists(fileOf(name).string() + ".bak", ec))
        return std::nullopt;
    std::optional<GhostRun> run;
    qv::StoredFile file(fileOf(name), "run " + name);
    // The check reads the run itself, so a copy that parses but is not a whole run is set
    // aside like one whose checksum fails, and its backup is tried.
    file.load([&run](const nlohmann::json& doc) {
        std::string why;
        run = GhostRun::fromJson(doc, why);
        return run ? std::string{} : why;
    });
    // Read once: every game's end compares with the kept runs, and reading one is as dear as
    // writing it.
    if (run) memory_[name] = std::make_shared<const GhostRun>(*run);
    return run;
}

void RunStore::save(const std::string& name, const GhostRun& run) {
    auto kept = std::make_shared<const GhostRun>(run);
    memory_[name] = kept;
    if (folder_.empty()) return;
    writes_.push([folder = folder_, file = fileOf(name), name, kept, hook = beforeReplace_] {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            qv::Log::error("[runs] cannot make " + folder.string() + ": " + ec.message());
            return;
        }
        qv::StoredFile stored(file, "run " + name);
        stored.setBeforeReplaceHook(hook);
        stored.save(kept->toJson());
    });
}

void RunStore::prune(const std::string& today) {
    const auto tooOld = [&today](const std::string& name) {
        if (name.rfind("day-", 0) != 0) return false;
        std::optional<int> age = DayClock::daysBetween(name.substr(4), today);
        return age && *age >= kDaysKept;
    };
    std::erase_if(memory_, [&](const auto& entry) { return tooOld(entry.first); });
    if (folder_.empty()) return;
    // After the writes, so that none puts back a file taken away here.
    writes_.finish();
    std::error_code ec;
    std::vector<std::filesystem::path> old;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string file = entry.path().filename().string();
        // "day-2027-01-03.json" and its ".bak"; a damaged copy set aside stays for a look.
        const std::size_t dot = file.find(".json");
        if (dot == std::string::npos || (file.size() != dot + 5 && file.substr(dot) != ".json.bak")) continue;
        if (tooOld(file.substr(0, dot))) old.push_back(entry.path());
    }
    for (const auto& path : old) {
        std::filesystem::remove(path, ec);
        if (ec) qv::Log::error("[runs] cannot remove " + path.string() + ": " + ec.message());
        else qv::Log::info("[runs] removed the old run " + path.filename().string());
    }
}
