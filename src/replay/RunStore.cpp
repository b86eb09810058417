#include "replay/RunStore.h"

#include "platform/scene/Log.h"
#include "platform/storage/StoredFile.h"
#include "replay/DayClock.h"

#include <system_error>
#include <vector>

RunStore::RunStore(std::filesystem::path dataFolder)
    : folder_(dataFolder.empty() ? std::filesystem::path{} : dataFolder / "runs") {}

std::optional<GhostRun> RunStore::load(const std::string& name) {
    if (folder_.empty()) {
        auto it = memory_.find(name);
        return it == memory_.end() ? std::nullopt : std::optional<GhostRun>(it->second);
    }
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
    return run;
}

bool RunStore::save(const std::string& name, const GhostRun& run) {
    if (folder_.empty()) {
        memory_[name] = run;
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        qv::Log::error("[runs] cannot make " + folder_.string() + ": " + ec.message());
        return false;
    }
    return qv::StoredFile(fileOf(name), "run " + name).save(run.toJson());
}

void RunStore::prune(const std::string& today) {
    const auto tooOld = [&today](const std::string& name) {
        if (name.rfind("day-", 0) != 0) return false;
        std::optional<int> age = DayClock::daysBetween(name.substr(4), today);
        return age && *age >= kDaysKept;
    };
    if (folder_.empty()) {
        std::erase_if(memory_, [&](const auto& entry) { return tooOld(entry.first); });
        return;
    }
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
