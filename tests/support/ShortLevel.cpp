/*
 * Copies the whole content folder and rewrites the LevelMaker fields in the copy, leaving the
 * source content as it was.
 */
#include "support/ShortLevel.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

std::filesystem::path shortLevelContent(const std::filesystem::path& folder, int pieces,
                                        const std::vector<std::string>& templates) {
    namespace fs = std::filesystem;
    const fs::path content = folder / "content";
    // With no overwrite option, a file already there makes this throw, so each call needs a fresh
    // folder.
    fs::copy(QUIVVLE_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path maker = content / "resources" / "LevelMaker.json";
    nlohmann::json level = nlohmann::json::parse(std::ifstream(maker));
    bool found = false;
    for (auto& object : level["objects"])
        for (auto& component : object["components"])
            if (component["type"] == "LevelMaker") {
                component["fields"]["levelItemCnt"] = pieces;
                if (!templates.empty()) {
                    nlohmann::json items = nlohmann::json::array();
                    // The double braces make an object: "flat" becomes {"asset": "level/flat"}.
                    for (const std::string& name : templates) items.push_back({{"asset", "level/" + name}});
                    component["fields"]["levelItems"] = items;
                }
                found = true;
            }
    if (!found) throw std::runtime_error("no LevelMaker in " + maker.string());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is returned.
    std::ofstream(maker) << level.dump(1);
    return content;
}
