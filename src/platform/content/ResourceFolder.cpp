/*
 * Finds, loads and caches content below one root folder: templates are built from JSON into
 * detached object trees, other assets come from the loader registered for their type. Single
 * requests check the path, then the cache, then the disk; batches are decoded on several threads,
 * with the cache written only after those have finished. A scene can be prepared ahead by calling
 * prepare, then prepareStep until it returns false, or endPreparing to stop early; what was read
 * in the background goes into the same caches. Failures are not cached, so a later request tries
 * again.
 */
#include "platform/content/ResourceFolder.h"

#include "platform/content/AssetLoaders.h"
#include "platform/content/ContentPrefetch.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectFileLoader.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <thread>

namespace qv {

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> kTemplateExtensions = {".json"};
// Enough to decode a folder of pictures in a few milliseconds without swamping a shared machine.
// The browser build has no threads: what the pool would decode is loaded one by one below.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::size_t kMaxLoadThreads = 0;
#else
constexpr std::size_t kMaxLoadThreads = 8;
#endif

// Gives the null result that the callers return directly. With whyNot the reason goes to the
// caller and nothing is logged here; without it the log is the only trace.
std::shared_ptr<void> fail(std::string* whyNot, const std::string& reason) {
    if (whyNot)
        *whyNot = reason;
    else
        Log::error("[content] " + reason);
    return nullptr;
}

// With an error code passed, a missing file or an unreadable folder gives false instead of an
// exception.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

/// Clears the template references that components hold, lists and records included.
class TemplateRefDropper final : public FieldVisitor {
public:
    void value(const char*, bool&) override {}
    void value(const char*, int&) override {}
    void value(const char*, float&) override {}
    void value(const char*, std::string&) override {}
    void value(const char*, Vec2&) override {}
    void value(const char*, Vec3&) override {}
    void value(const char*, Color&) override {}
    void enumeration(const char*, int&, std::span<const char* const>) override {}
    void reference(const char*, HandleBase&) override {}
    void asset(const char*, AssetRefBase& ref) override {
        // The reference keeps its path and loses only the object.
        if (ref.assetType() == typeid(GameObject)) ref.assign(ref.path(), nullptr);
    }
    void list(const char*, ListAccess& list) override {
        for (std::size_t i = 0; i < list.size(); ++i) list.visitElement(*this, i);
    }
    void record(const char*, RecordAccess& rec) override { rec.visitFields(*this); }
    void bindings(const char*, std::vector<Binding>&, BindingArg) override {}
};
}  // namespace

// Trailing slashes go, so that contentFile joins with a single one: "content//" becomes "content".
// A lone "/" stays.
ResourceFolder::ResourceFolder(std::string contentRoot, const ComponentRegistry& registry)
    : root_(std::move(contentRoot)), registry_(registry) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

ResourceFolder::~ResourceFolder() {
    Engine::withdrawFromCurrent(this);
    // Templates that hold each other (a spawner holding its own template) would keep one
    // another alive for good; clones in scenes keep their own references.
    TemplateRefDropper dropper;
    // The cache still holds its share of each root during the loop, so dropping a reference to a
    // cached template does not destroy a tree that is being walked.
    for (auto& [path, root] : templates_)
        for (GameObject* o : root->hierarchy())
            for (auto& c : o->components()) c->visitFields(dropper);
}

std::string ResourceFolder::contentFile(std::string_view relative) const { return root_ + "/" + std::string(relative); }

// Accepts relative paths with "/" between non-empty parts, none of them "." or "..". A backslash
// or colon could act as a separator or drive on some systems, and a zero byte would end the name
// early in C file calls.
bool ResourceFolder::isSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (char c : path)
        if (c == '\\' || c == ':' || c == '\0') return false;
    std::size_t start = 0;
    // The bound includes path.size() so that a trailing slash is seen. For "ui/" the first part
    // ends at 2, start becomes 3, which is the size, and the empty last part refuses the path.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool ResourceFolder::isPlainName(std::string_view name) {
    return isSafePath(name) && name.find('/') == std::string_view::npos;
}

std::string ResourceFolder::refusedMessage(std::string_view path) {
    std::string shown;
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up do not count as negative
    // and pass unchanged. Control characters are escaped to keep the message on one line: a
    // newline shows as \x0a.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f) {
            // Room for the backslash, the x, two hex digits and the terminating zero.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            shown += buf;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return "refused path: " + shown;
}

// The name as given wins over the name with an extension, and the extensions are tried in their
// order: for a template "Jelly" that is resources/Jelly, then resources/Jelly.json.
std::optional<std::string> ResourceFolder::findFile(const std::string& path, const std::vector<std::string>& extensions) const {
    std::string base = contentFile("resources/" + path);
    if (isRegularFile(base)) return base;
    for (const std::string& ext : extensions)
        if (isRegularFile(base + ext)) return base + ext;
    return std::nullopt;
}

const GameObject* ResourceFolder::loadTemplate(const std::string& path) {
    return static_cast<const GameObject*>(loadTemplateTree(path, nullptr).get());
}

std::shared_ptr<void> ResourceFolder::loadTemplateTree(const std::string& path, std::string* whyNot) {
    if (!isSafePath(path)) return fail(whyNot, refusedMessage(path));
    // This may also return a tree that is still being built, which is what a template referring to
    // itself gets.
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;

    std::optional<std::string> file = findFile(path, kTemplateExtensions);
    if (!file) return fail(whyNot, "no template \"" + path + "\" in resources/");
    // The label is the path below the root: with root "content", content/resources/Jelly.json is
    // reported as resources/Jelly.json.
    LoadReport report(file->substr(root_.size() + 1));
    std::optional<nlohmann::json> doc = readJson(*file, report);
    if (!doc) return fail(whyNot, "template \"" + path + "\" could not be read");

    ++workDone_.templatesBuilt;
    std::shared_ptr<GameObject> root;
    // The first call makes the root and later calls hang their object directly below it, until
    // linkParents moves those that name another parent.
    auto make = [&](const std::string& name) -> GameObject* {
        if (root) return root->createDetachedChild(name);
        root = GameObject::makeDetached(name);
        // Cached before any field is read, so a template may hold a reference to itself.
        templates_[path] = root;
        return root.get();
    };
    // Asset fields are resolved through this folder, so building one template can load others
    // before it is finished itself.
    try {
        if (!ObjectFileLoader(registry_, this, report).build(*doc, make, ObjectFileLoader::Kind::Template))
            return fail(whyNot, "template \"" + path + "\" could not be read");
    } catch (const std::exception& e) {
        report.fileError(std::string("failed while building: ") + e.what());
        // Without this, the next request would get the half-built tree from the cache.
        templates_.erase(path);
        return fail(whyNot, "template \"" + path + "\" could not be built");
    }
    // The file was a proper list, but it was empty or no entry in it led to an object.
    if (!root) return fail(whyNot, "template \"" + path + "\" has no objects");
    return root;
}

std::shared_ptr<void> ResourceFolder::loadAsset(std::type_index type, const std::string& path, std::string* whyNot) {
    if (type == typeid(GameObject)) return loadTemplateTree(path, whyNot);
    if (!isSafePath(path)) return fail(whyNot, refusedMessage(path));
    // The type is part of the key, so one path can be loaded as two kinds of asset without mixing
    // them up.
    auto key = std::make_pair(type, path);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;

    const AssetLoaders::Entry* loader = AssetLoaders::find(type);
    if (!loader) return fail(whyNot, "no loader for assets of type " + AssetLoaders::typeName(type));
    std::optional<std::string> file = findFile(path, loader->extensions);
    if (!file) return fail(whyNot, "no " + loader->typeName + " \"" + path + "\" in resources/");
    if (loader->concurrent) ++workDone_.decoded;
    std::shared_ptr<void> asset = loadFile(*loader, *file, path, whyNot);
    if (asset) assets_[key] = asset;
    return asset;
}

// Runs on the worker threads of readAtOnce too, so it must not touch the caches or counters. The
// catch matters there: an exception that leaves a thread's function ends the program.
std::shared_ptr<void> ResourceFolder::loadFile(const AssetLoaders::Entry& loader, const std::string& file,
                                               const std::string& path, std::string* whyNot) {
    std::shared_ptr<void> asset;
    try {
        asset = loader.load(file, path);
    } catch (const std::exception& e) {
        return fail(whyNot, "could not load " + loader.typeName + " \"" + path + "\": " + e.what());
    }
    if (!asset) return fail(whyNot, "could not load " + loader.typeName + " \"" + path + "\"");
    return asset;
}

// Fills out and done in step with paths. A zero in done means the path was not tried here: it is
// cached, refused or not found, its type has no concurrent loader, or no thread was there to take
// it. A one with a null in out means that loading failed.
void ResourceFolder::readAtOnce(std::type_index type, const std::vector<std::string>& paths,
                                std::vector<std::shared_ptr<void>>& out, std::vector<char>& done, std::string* whyNot) {
    out.assign(paths.size(), nullptr);
    done.assign(paths.size(), 0);  // one byte each: every job writes only its own
    const AssetLoaders::Entry* loader = AssetLoaders::find(type);
    if (!loader || !loader->concurrent) return;
    std::vector<std::pair<std::size_t, std::string>> jobs;  // index into paths, resolved file
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (isSafePath(paths[i]) && !assets_.count({type, paths[i]}))
            if (auto file = findFile(paths[i], loader->extensions)) jobs.emplace_back(i, *file);
    // Each job keeps its own reason, so none is written while another job writes its own.
    std::vector<std::string> reasons(whyNot ? jobs.size() : 0);
    auto run = [&](std::size_t k) {
        const auto& [i, file] = jobs[k];
        out[i] = loadFile(*loader, file, paths[i], whyNot ? &reasons[k] : nullptr);
        done[i] = 1;
    };
    workDone_.decoded += static_cast<long>(jobs.size());
    // The first on this thread, so that a library setting itself up on first use does it once.
    if (!jobs.empty()) run(0);
    // Starts at 1 because job 0 has already run.
    std::atomic<std::size_t> next{1};
    // hardware_concurrency may return 0, hence the floor of 1. With 3 jobs on 4 hardware threads
    // this gives min(8, 4, 2) = 2 workers, and with one job none. Where the limit is 0 the jobs
    // after the first stay undone and are left to the caller.
    const std::size_t workers = std::min<std::size_t>(
        {kMaxLoadThreads, std::max(1u, std::thread::hardware_concurrency()), jobs.size() > 1 ? jobs.size() - 1 : 0});
    std::vector<std::thread> pool;
    for (std::size_t w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            // The atomic increment hands each index to one worker only; a worker stops when its
            // index is past the last job.
            for (std::size_t k = next++; k < jobs.size(); k = next++) run(k);
        });
    // After the joins only this thread uses the results, so the cache needs no lock.
    for (std::thread& t : pool) t.join();
    for (const auto& [i, file] : jobs)
        if (out[i]) assets_[{type, paths[i]}] = out[i];
}

std::vector<std::shared_ptr<void>> ResourceFolder::loadAssets(std::type_index type, const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<void>> out;
    std::vector<char> done;
    readAtOnce(type, paths, out, done, nullptr);
    // loadAsset serves the cached paths and reports the refused and missing ones. Those that
    // failed above were already logged and are not tried twice.
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!done[i]) out[i] = loadAsset(type, paths[i]);
    return out;
}

void ResourceFolder::preloadAssets(std::type_index type, const std::vector<std::string>& paths) {
    std::vector<std::shared_ptr<void>> out;
    std::vector<char> done;
    // Only the address counts: it makes readAtOnce collect the reasons instead of logging them,
    // and the text itself stays empty. A path that failed is reported when it is asked for by
    // loadAsset.
    std::string quiet;
    readAtOnce(type, paths, out, done, &quiet);
}

// Gives paths in the form loadAsset takes, below resources/ and without extension. Only files
// directly in the folder are listed. A type without a known extension list gets all files, with
// their full names.
std::vector<std::string> ResourceFolder::listAssets(std::type_index type, std::string_view folder) {
    if (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    if (!folder.empty() && !isSafePath(folder)) {
        Log::error("[content] " + refusedMessage(folder));
        return {};
    }
    const AssetLoaders::Entry* loader = AssetLoaders::find(type);
    const std::vector<std::string> none;
    const std::vector<std::string>& extensions =
        type == typeid(GameObject) ? kTemplateExtensions : (loader ? loader->extensions : none);

    std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    std::error_code ec;
    fs::directory_iterator it(contentFile("resources/" + prefix), ec);
    if (ec) {
        Log::error("[content] no folder \"resources/" + prefix + "\"");
        return {};
    }
    std::vector<std::string> names;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        std::string name = it->path().filename().string();
        if (extensions.empty()) {
            names.push_back(name);
            continue;
        }
        for (const std::string& ext : extensions) {
            // The name must be longer than the extension, so a file called just ".json" is left
            // out. "Jelly.json" has 10 characters and the extension 5, which leaves "Jelly".
            if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
                names.push_back(name.substr(0, name.size() - ext.size()));
                break;
            }
        }
    }
    // The order in which a directory is walked is unspecified; sorting makes the result
    // repeatable.
    std::sort(names.begin(), names.end());
    for (std::string& n : names) n = prefix + n;
    return names;
}

// Drops what an earlier preparation left and starts a new background read. Without threads nothing
// is started, and prepareStep returns false at once.
void ResourceFolder::prepare(const std::string& sceneFile) {
    prefetch_.reset();
    readAhead_.clear();
    templatesToBuild_.clear();
    if (kMaxLoadThreads == 0) return;
    ContentPrefetch::Plan plan;
    plan.files = {contentFile(sceneFile)};
    plan.rootTemplates = listAssets(typeid(GameObject), "");
    for (const auto& [className, reads] : registry_.reads()) {
        std::vector<std::string>& paths = plan.readsByClass[className];
        for (const std::string& read : reads) {
            // A read that ends in "/" names a folder and is replaced by the files in it, for each
            // type that can be decoded on another thread. Anything else is passed on as a single
            // path.
            if (read.empty() || read.back() != '/') {
                paths.push_back(read);
                continue;
            }
            AssetLoaders::forEach([&](std::type_index type, const AssetLoaders::Entry& entry) {
                if (!entry.concurrent) return;
                for (std::string& path : listAssets(type, read)) paths.push_back(std::move(path));
            });
        }
    }
    for (const auto& [path, root] : templates_) plan.loadedTemplates.insert(path);
    for (const auto& [key, asset] : assets_) plan.loadedAssets.insert(key);
    AssetLoaders::forEach([&](std::type_index type, const AssetLoaders::Entry& entry) {
        if (entry.concurrent) {
            plan.loaders.push_back({type, entry.extensions, entry.load});
            return;
        }
        // Picks compound extensions such as ".sheet.json"; a bare ".json" has exactly 5 characters
        // and is left out.
        for (const std::string& ext : entry.extensions)
            if (ext.size() > 5 && ext.compare(ext.size() - 5, 5, ".json") == 0) plan.jsonAssetExtensions.push_back(ext);
    });
    // Uses only the root path and the disk, not the caches, which the main thread may be changing.
    // It refers to this folder, which therefore has to outlive the prefetch.
    plan.findFile = [this](const std::string& path, const std::vector<std::string>& extensions) {
        return isSafePath(path) ? findFile(path, extensions) : std::nullopt;
    };
    prefetch_ = std::make_unique<ContentPrefetch>(std::move(plan));
}

// Needs a prefetch; both callers check for one.
void ResourceFolder::adoptPrefetch() {
    ContentPrefetch::Result read = prefetch_->take();
    prefetch_.reset();
    // What the main thread loaded meanwhile stays; the worker's copy goes.
    for (auto& [key, asset] : read.assets) assets_.emplace(key, std::move(asset));
    for (auto& [file, doc] : read.documents) readAhead_.emplace(file, std::move(doc));
    for (std::string& path : read.templates)
        if (!templates_.count(path)) templatesToBuild_.push_back(std::move(path));
    // With a, b, c to build, the list becomes c, b, a, and taking from the back gives a first
    // without moving the rest.
    std::reverse(templatesToBuild_.begin(), templatesToBuild_.end());  // built from the back
}

// Does one piece of work per call, so the caller can spread the loading over frames: first the
// read-ahead is taken over, then each call builds one template from the list. True means call
// again, and may also mean that the read-ahead is not ready yet.
bool ResourceFolder::prepareStep(bool waitForReadAhead) {
    if (prefetch_) {
        if (!waitForReadAhead && !prefetch_->ready()) return true;
        adoptPrefetch();
        return true;
    }
    if (templatesToBuild_.empty()) return false;
    std::string path = std::move(templatesToBuild_.back());
    // Removed before the build, so a template that fails is not tried again by the next step.
    templatesToBuild_.pop_back();
    loadTemplateTree(path, nullptr);
    return true;
}

// The results of the read-ahead are still kept. Templates not built yet are left until something
// asks for them, and can then use the documents already parsed.
void ResourceFolder::endPreparing() {
    if (prefetch_) adoptPrefetch();
    templatesToBuild_.clear();
}

// A document read ahead is handed out once and moved, not copied; a second read of the same file
// parses it from disk. Only parses done here are counted.
std::optional<nlohmann::json> ResourceFolder::readJson(const std::string& file, LoadReport& report) {
    if (auto it = readAhead_.find(file); it != readAhead_.end()) {
        nlohmann::json doc = std::move(it->second);
        readAhead_.erase(it);
        return doc;
    }
    ++workDone_.parsed;
    return readJsonFile(file, report);
}

}  // namespace qv
