#pragma once

#include "platform/content/ResourceFolder.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Log.h"

#include <string>
#include <vector>

namespace qv {

class GameObject;

/// Run-time loading from the engine's resource folder (content/resources/), for game code.
namespace Resources {
/// The engine's resource folder; null (logged, naming what was asked for) when there is none.
ResourceFolder* folderFor(const std::string& what);

/// The template at that path (resources/<path>.json), loaded once; null (logged) when absent.
const GameObject* loadTemplate(const std::string& path);

/// An asset by resource path; empty (logged) when it cannot be had.
template <class T>
AssetRef<T> load(const std::string& path) {
    ResourceFolder* folder = folderFor(path);
    if (!folder) return {};
    return AssetRef<T>(std::static_pointer_cast<T>(folder->loadAsset(typeid(T), path)), path);
}

/// An asset named by a plain name inside a folder ("flag-png-square-xs", storedName): a name
/// with a separator is refused, since such names may come from stored settings.
template <class T>
AssetRef<T> load(const std::string& folder, const std::string& name) {
    if (!ResourceFolder::isPlainName(name)) {
        Log::error("[content] " + ResourceFolder::refusedMessage(name));
        return {};
    }
    return load<T>(folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name);
}

/// Every asset of type T directly in a resource folder, in name order; unloadable files are
/// logged and left out.
template <class T>
std::vector<AssetRef<T>> loadAll(const std::string& folder) {
    std::vector<AssetRef<T>> out;
    ResourceFolder* resources = folderFor(folder);
    if (!resources) return out;
    std::vector<std::string> paths = resources->listAssets(typeid(T), folder);
    std::vector<std::shared_ptr<void>> assets = resources->loadAssets(typeid(T), paths);
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (auto asset = std::static_pointer_cast<T>(assets[i])) out.emplace_back(asset, paths[i]);
    return out;
}
}  // namespace Resources

}  // namespace qv
