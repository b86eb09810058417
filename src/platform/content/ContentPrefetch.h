#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <typeindex>
#include <utility>
#include <vector>

namespace qv {

/// Reads ahead, on a worker thread, the files that loading a scene will read: the scene's
/// file, the templates it names ({"asset": ...}) and those they name in turn, the templates at
/// the top of resources/ and those the components it holds declare (the ones code asks for by
/// name), and every file those name that a
/// loader may read off the main thread (the pictures), with the files a picture-holding asset
/// names (a material's textures, an atlas's picture). Nothing here touches the engine: the worker parses and
/// decodes into a result that the main thread takes once it is ready. What cannot be read is
/// left out, for the main thread's own load to try and report.
class ContentPrefetch {
public:
    /// Finds the file a resource path names, trying these extensions (ResourceFolder::findFile).
    using FindFile = std::function<std::optional<std::string>(const std::string& path, const std::vector<std::string>& extensions)>;
    /// A loader that may run on any thread, by the type of asset it makes.
    struct Loader {
        std::type_index type;
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::string& file, const std::string& path)> load;
    };
    struct Plan {
        std::vector<std::string> files;          // content files to start from (the scene's)
        std::vector<std::string> rootTemplates;  // resource paths of templates to read as well
        /// Resource paths a component class reads in code, by class, read with a scene or
        /// template that holds the class ({"type": ...}); folders given as their files' paths.
        std::map<std::string, std::vector<std::string>> readsByClass;
        std::set<std::string> loadedTemplates;   // already built: neither read nor walked
        std::set<std::pair<std::type_index, std::string>> loadedAssets;
        std::vector<Loader> loaders;
        /// Extensions of other JSON assets (materials, atlases) whose strings may name pictures.
        std::vector<std::string> jsonAssetExtensions;
        FindFile findFile;
    };
    struct Result {
        std::map<std::string, nlohmann::json> documents;  // parsed, by file
        std::vector<std::pair<std::pair<std::type_index, std::string>, std::shared_ptr<void>>> assets;
        /// Resource paths of the templates read, each after every template it names.
        std::vector<std::string> templates;
    };

    explicit ContentPrefetch(Plan plan);
    /// Stops reading at the next file and waits for the worker.
    ~ContentPrefetch();
    ContentPrefetch(const ContentPrefetch&) = delete;
    ContentPrefetch& operator=(const ContentPrefetch&) = delete;

    bool ready() const { return ready_.load(std::memory_order_acquire); }
    /// Waits for the worker and gives what it read.
    Result take();

private:
    void run();
    void readTemplate(const std::string& file, const std::string& path);
    void visitNames(const nlohmann::json& doc);
    void readNamed(const std::string& path);
    void readAsset(const std::string& path);
    std::optional<nlohmann::json> parse(const std::string& file);

    Plan plan_;
    Result result_;
    std::set<std::string> seenTemplates_;
    std::set<std::string> seenAssets_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    std::thread worker_;
};

}  // namespace qv
