#pragma once

#include "platform/content/AssetLoaders.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/LoadReport.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace qv {

class ContentPrefetch;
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

    /// Starts reading ahead, on a worker thread, what loading the scene in that content file
    /// ("scenes/Game.json") will read (see ContentPrefetch), dropping an earlier read-ahead.
    /// A build without threads reads nothing ahead.
    void prepare(const std::string& sceneFile);
    /// One frame's share of the preparation: nothing until the read-ahead is ready (unless
    /// told to wait for it), then its files and pictures go into the cache, then one of its
    /// templates is built each call. False when called with nothing left to do.
    bool prepareStep(bool waitForReadAhead = false);
    /// Ends the preparation at a scene's load: waits for the read-ahead and takes what it read;
    /// the templates not built yet are built as the load asks for them.
    void endPreparing();
    /// A JSON content file, parsed, or taken from what was read ahead; an unreadable or
    /// malformed file is reported and gives nothing.
    std::optional<nlohmann::json> readJson(const std::string& file, LoadReport& report);

    /// What the main thread has done itself (or waited for) since the folder was made: the
    /// frames that do it are the ones a player may feel, so the tests and the bench count them.
    struct WorkDone {
        long decoded = 0;         // files of loaders that may run off the main thread (pictures)
        long parsed = 0;          // scene and template files
        long templatesBuilt = 0;
    };
    const WorkDone& workDone() const { return workDone_; }

private:
    std::shared_ptr<void> loadTemplateTree(const std::string& path, std::string* whyNot);
    /// The concurrent part of loadAssets: out and done by path, reasons to whyNot's jobs (none
    /// logged) when whyNot is set.
    void readAtOnce(std::type_index type, const std::vector<std::string>& paths, std::vector<std::shared_ptr<void>>& out,
                    std::vector<char>& done, std::string* whyNot);
    void adoptPrefetch();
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
    WorkDone workDone_;
    std::unique_ptr<ContentPrefetch> prefetch_;
    std::map<std::string, nlohmann::json> readAhead_;  // parsed files not asked for yet, by file
    std::vector<std::string> templatesToBuild_;          // read ahead, in the order to build them
};

}  // namespace qv
