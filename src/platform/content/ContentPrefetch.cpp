/*
 * Parses content files on a worker thread and follows the names found in them, so that documents
 * and assets are in memory before the main thread asks. run() takes the planned files first, then
 * the root templates; visitNames() finds names in a document, and readNamed() tries each as a
 * template, an asset and a JSON asset, which can lead back to visitNames(). The worker alone
 * touches the result and the seen sets until it is joined, so they need no lock.
 */
#include "platform/content/ContentPrefetch.h"

#include "platform/storage/FileRead.h"

#include <string_view>

namespace qv {

namespace {
const std::vector<std::string> kTemplateExtensions = {".json"};

// The text must be longer than the ending: a file called just ".json" does not match.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool endsWithAny(std::string_view text, const std::vector<std::string>& ends) {
    for (const std::string& e : ends)
        if (endsWith(text, e)) return true;
    return false;
}

// Every string held in a JSON value, depth first.
void forEachString(const nlohmann::json& value, const std::function<void(const std::string&)>& visit) {
    if (value.is_string()) {
        visit(value.get_ref<const std::string&>());
    } else if (value.is_structured()) {
        for (const nlohmann::json& child : value) forEachString(child, visit);
    }
}
}  // namespace

// worker_ is declared last in the class, so the result, the seen sets and the flags exist before
// the thread starts using them.
ContentPrefetch::ContentPrefetch(Plan plan) : plan_(std::move(plan)), worker_([this] { run(); }) {}

ContentPrefetch::~ContentPrefetch() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

// The join makes the worker's writes visible here. The result is moved out, so it can be taken
// once.
ContentPrefetch::Result ContentPrefetch::take() {
    if (worker_.joinable()) worker_.join();
    return std::move(result_);
}

std::optional<nlohmann::json> ContentPrefetch::parse(const std::string& file) {
    std::optional<std::string> text = readFileBytes(file, nullptr);
    if (!text) return std::nullopt;
    // The false turns exceptions off: bad JSON comes back as a discarded value, which is treated
    // like an unreadable file.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

void ContentPrefetch::run() {
    for (const std::string& file : plan_.files) {
        if (stop_) break;
        if (std::optional<nlohmann::json> doc = parse(file)) {
            // Must come before the next line, which moves the document away.
            visitNames(*doc);
            result_.documents.emplace(file, std::move(*doc));
        }
    }
    for (const std::string& path : plan_.rootTemplates)
        if (!plan_.loadedTemplates.count(path) && seenTemplates_.insert(path).second)
            if (std::optional<std::string> file = plan_.findFile(path, kTemplateExtensions); file && endsWith(*file, ".json"))
                readTemplate(*file, path);
    // Pairs with the acquire in ready(): whoever sees true also sees the finished result.
    ready_.store(true, std::memory_order_release);
}

void ContentPrefetch::readTemplate(const std::string& file, const std::string& path) {
    if (stop_) return;
    std::optional<nlohmann::json> doc = parse(file);
    if (!doc) return;
    visitNames(*doc);
    // After the templates it names, so building in this order finds each of them built.
    result_.templates.push_back(path);
    result_.documents.emplace(file, std::move(*doc));
}

// A scene or template names what it uses as {"asset": "path"}; the field's type is not known
// here, so the path is tried as a template and as each kind of asset read off the main thread.
void ContentPrefetch::visitNames(const nlohmann::json& doc) {
    if (doc.is_object()) {
        auto at = doc.find("asset");
        // Only an object whose single key is "asset" counts as a name; with other keys beside it,
        // its children are walked like those of any object.
        if (doc.size() == 1 && at != doc.end() && at->is_string()) {
            readNamed(at->get_ref<const std::string&>());
            return;
        }
        auto type = doc.find("type");
        if (type != doc.end() && type->is_string())
            if (auto reads = plan_.readsByClass.find(type->get_ref<const std::string&>()); reads != plan_.readsByClass.end())
                for (const std::string& path : reads->second) readNamed(path);
    }
    if (doc.is_structured())
        for (const nlohmann::json& child : doc) visitNames(child);
}

void ContentPrefetch::readNamed(const std::string& path) {
    // The path is marked as seen before its file is read, so templates that name each other in a
    // circle end the recursion. A file with a JSON asset's extension is not walked as a template;
    // the loop below reads its strings.
    if (!plan_.loadedTemplates.count(path) && seenTemplates_.insert(path).second)
        if (std::optional<std::string> file = plan_.findFile(path, kTemplateExtensions);
            file && endsWith(*file, ".json") && !endsWithAny(*file, plan_.jsonAssetExtensions))
            readTemplate(*file, path);
    readAsset(path);
    // A material names its textures from the top of resources/, an atlas from its own folder.
    const std::size_t slash = path.rfind('/');
    // Keeps the slash: "ui/icons" gives "ui/", and a path without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (const std::string& ext : plan_.jsonAssetExtensions)
        if (std::optional<std::string> file = plan_.findFile(path, {ext}); file && endsWith(*file, ext))
            if (std::optional<nlohmann::json> names = parse(*file))
                forEachString(*names, [&](const std::string& p) {
                    readAsset(p);
                    if (!folder.empty()) readAsset(folder + p);
                });
}

void ContentPrefetch::readAsset(const std::string& path) {
    // A path is tried once, even when nothing was found for it.
    if (stop_ || !seenAssets_.insert(path).second) return;
    for (const Loader& loader : plan_.loaders) {
        // No early exit after a success: one path may give an asset for several loaders, each
        // stored under its own type.
        if (plan_.loadedAssets.count({loader.type, path})) continue;
        std::optional<std::string> file = plan_.findFile(path, loader.extensions);
        if (!file || !endsWithAny(*file, loader.extensions)) continue;
        std::shared_ptr<void> asset;
        try {
            asset = loader.load(*file, path);
        } catch (...) {
            continue;  // the main thread's own load reports it
        }
        if (asset) result_.assets.push_back({{loader.type, path}, std::move(asset)});
    }
}

}  // namespace qv
