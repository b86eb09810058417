/*
 * Turns the scene list into build indices and each scene's file into objects. load() fills names_,
 * and install() hands that list to the SceneManager along with callbacks into this catalog, so
 * load() has to come first. When the manager builds a scene, build() first ends any read-ahead,
 * then reads the scene's file and creates its objects in the scene.
 */
#include "platform/content/SceneCatalog.h"

#include "platform/content/JsonFile.h"
#include "platform/content/ObjectFileLoader.h"
#include "platform/content/ResourceFolder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace qv {

namespace {
const char* const kListFile = "scenes/scenes.json";
}

bool SceneCatalog::load() {
    // Cleared before reading, so a failed load leaves an empty list and not the earlier one.
    names_.clear();
    LoadReport report(kListFile);
    std::optional<nlohmann::json> doc = readJsonFile(folder_.contentFile(kListFile), report);
    if (!doc) return false;
    auto list = doc->is_object() ? doc->find("scenes") : doc->end();
    if (!doc->is_object() || list == doc->end() || !list->is_array()) {
        report.fileError("expected {\"scenes\": [\"Main\", ...]}");
        return false;
    }
    // A refused entry takes no build index: from ["Main", "a/b", "Game"], Game gets index 1, while
    // the report counts places in the file and names the bad entry scenes[1].
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& name = (*list)[i];
        std::string entry = "scenes[" + std::to_string(i) + "]";
        if (!name.is_string()) {
            report.error(entry, "expected a scene name, got " + describeJson(name));
        } else if (!ResourceFolder::isPlainName(name.get<std::string>())) {
            report.error(entry, ResourceFolder::refusedMessage(name.get<std::string>()));
        } else if (buildIndex(name.get<std::string>()) >= 0) {
            report.error(entry, "\"" + name.get<std::string>() + "\" is listed twice");
        } else {
            names_.push_back(name.get<std::string>());
        }
    }
    return true;
}

int SceneCatalog::buildIndex(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::string SceneCatalog::sceneFile(const std::string& name) const { return "scenes/" + name + ".json"; }

bool SceneCatalog::hasScene(const std::string& name) const {
    // With an error code, a file check that fails reads as false instead of throwing.
    std::error_code ec;
    return buildIndex(name) >= 0 && std::filesystem::is_regular_file(folder_.contentFile(sceneFile(name)), ec);
}

bool SceneCatalog::build(Scene& scene) const {
    // Names reach here from the list (already checked) or from code; check again anyway.
    if (!ResourceFolder::isPlainName(scene.name())) {
        Log::error("[content] " + ResourceFolder::refusedMessage(scene.name()));
        return false;
    }
    // Has to come before readJson, which can then take the parsed scene from the read-ahead
    // instead of reading the file again.
    folder_.endPreparing();
    LoadReport report(sceneFile(scene.name()));
    std::optional<nlohmann::json> doc = folder_.readJson(folder_.contentFile(report.file()), report);
    if (!doc) return false;
    // An exception thrown while building becomes a reported failure here and does not reach the
    // scene manager.
    try {
        ObjectFileLoader loader(folder_.registry(), &folder_, report);
        auto make = [&scene](const std::string& name) { return scene.createObject(name); };
        return loader.build(*doc, make, ObjectFileLoader::Kind::Scene).has_value();
    } catch (const std::exception& e) {
        report.fileError(std::string("failed while building: ") + e.what());
        return false;
    }
}

void SceneCatalog::install() const {
    SceneManager::setSceneList(names_);
    SceneManager::setBuilder([this](Scene& scene) { return build(scene); });
    SceneManager::setPreparer({[this](const std::string& name) { folder_.prepare(sceneFile(name)); },
                               [this](bool wait) { return folder_.prepareStep(wait); }});
}

}  // namespace qv
