#include "services/ShareButton.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/services/NativeShare.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeepAside.h"
#include "platform/storage/PngEncoding.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace {
qv::AtomicWriteOptions& writeOptions() {
    static qv::AtomicWriteOptions options;
    return options;
}

// The cards being written, by path, so that another button waking meanwhile (a later scene
// start) neither writes the card a second time nor logs it again.
struct Writes {
    std::mutex mutex;
    std::map<std::string, std::shared_future<void>> byPath;
};
Writes& writes() {
    static Writes w;
    return w;
}

bool writing(const std::string& file) {
    std::lock_guard lock(writes().mutex);
    auto it = writes().byPath.find(file);
    if (it == writes().byPath.end()) return false;
    if (it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        writes().byPath.erase(it);
        return false;
    }
    return true;
}

}  // namespace

void ShareButton::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "AndroidURL", AndroidURL);
    qv::field(v, "iOSURL", iOSURL);
    qv::field(v, "tex", tex);
}

// While the scene loads, before the cover opens, so the card is on disk long before a press.
void ShareButton::awake() {
    if (const qv::DataFolder* folder = qv::Engine::find<qv::DataFolder>(); !folder || folder->path().empty()) {
        // A game that keeps its data in memory has no folder of its own to write into.
        qv::Log::info("[share] no data folder: the picture is not written");
        return;
    }
    const std::string file = path();
    std::error_code ec;
    if (writing(file)) return;
    const std::filesystem::file_type found = std::filesystem::symlink_status(file, ec).type();
    if (found == std::filesystem::file_type::regular && qv::holdsWholePng(file)) return;
    if (found != std::filesystem::file_type::not_found) {
        // Never written again, a cut picture, a folder or a link in its place would leave the
        // share sheet a blank picture for good. The new file replaces a file or a link (the
        // link itself, not what it points to); a folder, which nothing can be renamed over,
        // is moved aside with whatever it holds.
        qv::Log::info("[share] " + file + " is not a whole picture; writing it again");
        if (found == std::filesystem::file_type::directory) qv::keepAside(file, "a folder, not a picture");
    }
    qv::Log::info(file);
    if (!tex) {
        qv::Log::error("[share] no picture to share on \"" + name() + "\"");
        return;
    }
    // The shipped file as it is, so nothing is decoded or encoded for it in a frame; a file that
    // is no whole PNG would be handed on as a picture it is not.
    if (!qv::isWholePng(tex->bytes())) {
        qv::Log::error("[share] the picture on \"" + name() + "\" is not a whole PNG file");
        return;
    }
    // On a worker thread: a phone's storage can keep a write waiting for longer than many frames.
    auto job = [file, picture = tex.shared(), options = writeOptions()] {
        // Written whole or not at all: a picture cut short by a crash would be kept for good,
        // since a whole picture is never written again.
        try {
            qv::writeFileAtomically(file, picture->bytes(), options);
        } catch (const std::exception& e) {
            qv::Log::error(std::string("[share] the picture was not written: ") + e.what());
        }
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser build has one thread, and its files live in memory, where a write cannot wait.
    job();
    return;
#endif
    write_ = std::async(std::launch::async, std::move(job)).share();
    std::lock_guard lock(writes().mutex);
    writes().byPath[file] = write_;
}

// The write is not left running past the button: a scene change or the end of the run waits
// for it (by then it is long done), so nothing writes into a data folder after the game let go.
void ShareButton::onDestroy() {
    if (write_.valid()) write_.wait();
}

void ShareButton::finishWrites() {
    std::lock_guard lock(writes().mutex);
    for (auto& [file, write] : writes().byPath) write.wait();
    writes().byPath.clear();
}

void ShareButton::OnPress() {
    auto* sheet = gameObject().getComponent<qv::NativeShare>();
    if (!sheet) {
        qv::Log::error("[share] \"" + name() + "\" has no share sheet");
        return;
    }
    // The Android build's link; its share sheet leaves the link out anyway.
    sheet->Share(kShareText, path(), AndroidURL, kSubject);
}

// Joined, not appended: the platform's folder ends in a separator, which made "Quivvle//ShareImage.png".
std::string ShareButton::path() {
    const qv::DataFolder* folder = qv::Engine::find<qv::DataFolder>();
    return ((folder ? folder->path() : std::filesystem::path{}) / kFileName).string();
}

void ShareButton::setWriteOptions(qv::AtomicWriteOptions options) { writeOptions() = std::move(options); }
