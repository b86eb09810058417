#pragma once

#include "platform/content/AssetLoaders.h"
#include "platform/content/ComponentRegistry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace qv {

class GameObject;

/// The content folder on disk: scenes in scenes/, run-time assets in resources/. Every path
/// that reaches it is checked first, because some come from outside (a stored player name
/// picks a texture): only relative, '/'-separated paths that stay inside the folder pass.
///
/// Templates (resources/<path>.json) load once into object trees that belong to no scene;
/// other assets go through AssetLoaders and are cached by type and resource path.
///
/// Resources:: calls and asset loaders use the folder provided on the engine
/// (engine.provide<ResourceFolder>); a folder withdraws itself when it goes.
class ResourceFolder {
public:
    explicit ResourceFolder(std::string contentRoot, const ComponentRegistry& registry = ComponentRegistry::global());
    ~ResourceFolder();
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    const std::string& contentRoot() const { return root_; }
    const ComponentRegistry& registry() const { return registry_; }
    /// The file for a content-relative path such as "scenes/Main.json" (the path must be safe).
    std::string contentFile(std::string_view relative) const;

    /// True for a non-empty relative path of '/'-separated parts, none empty, "." or "..",
    /// with no backslash, colon or NUL.
    static bool isSafePath(std::string_view path);
    /// True for a safe path that is a single part (no separator).
    static bool isPlainName(std::string_view name);
    /// "refused path: <path>", with unprintable bytes escaped.
    static std::string refusedMessage(std::string_view path);

    /// The root of the template at that resource path, loaded once; null (logged) when absent.
    const GameObject* loadTemplate(const std::string& path);
    /// An asset of that type by resource path, cached; null when it cannot be had. The reason
    /// goes to whyNot, or to the log when whyNot is null. Templates are the type GameObject.
    std::shared_ptr<void> loadAsset(std::type_index type, const std::string& path, std::string* whyNot = nullptr);
    /// The assets at these paths, in order, as loadAsset gives them (null where one cannot be
    /// had, logged). Files not yet loaded are read several at once when their loader allows it:
    /// a folder of pictures is decoded on every core instead of one after another.
    std::vector<std::shared_ptr<void>> loadAssets(std::type_index type, const std::vector<std::string>& paths);
    /// Reads into the cache, several at once, the files at these paths not read yet, where their
    /// loader allows it; what cannot be read is left for loadAsset to try and report.
    void preloadAssets(std::type_index type, const std::vector<std::string>& paths);
    /// Resource paths of the files directly in a resource folder that the type's loader reads
    /// (by its extensions, which are dropped from the paths), in name order.
    std::vector<std::string> listAssets(std::type_index type, std::string_view folder);

private:
    std::shared_ptr<void> loadTemplateTree(const std::string& path, std::string* whyNot);
    /// The concurrent part of loadAssets: out and done by path, reasons to whyNot's jobs (none
    /// logged) when whyNot is set.
    void readAtOnce(std::type_index type, const std::vector<std::string>& paths, std::vector<std::shared_ptr<void>>& out,
                    std::vector<char>& done, std::string* whyNot);
    /// The file a resource path names: itself, or with one of the extensions added.
    std::optional<std::string> findFile(const std::string& path, const std::vector<std::string>& extensions) const;
    /// Runs the loader on a resolved file; null when it fails (the reason as loadAsset gives it).
    static std::shared_ptr<void> loadFile(const AssetLoaders::Entry& loader, const std::string& file,
                                          const std::string& path, std::string* whyNot);

    std::string root_;
    const ComponentRegistry& registry_;
    // Each root owns its detached descendants.
    std::map<std::string, std::shared_ptr<GameObject>> templates_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
};

}  // namespace qv
