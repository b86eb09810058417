#include "services/ShareButton.h"

#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/services/NativeShare.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeepAside.h"
#include "platform/storage/PngEncoding.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace {
qv::AtomicWriteOptions& writeOptions() {
    static qv::AtomicWriteOptions options;
    return options;
}
}  // namespace

void ShareButton::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "AndroidURL", AndroidURL);
    qv::field(v, "iOSURL", iOSURL);
    qv::field(v, "tex", tex);
}

// While the scene loads, before the cover opens: encoding the card takes as long as many frames,
// and a press in the first frame still finds the file written.
void ShareButton::awake() {
    if (qv::DataFolder::current().empty()) {
        // A game that keeps its data in memory has no folder of its own to write into.
        qv::Log::info("[share] no data folder: the picture is not written");
        return;
    }
    const std::string file = path();
    std::error_code ec;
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
    std::optional<std::string> png = qv::encodePng(tex->width(), tex->height(), tex->pixels().data());
    // Written whole or not at all: a picture cut short by a crash would be kept for good, since
    // a file that exists is never written again.
    if (png) qv::writeFileAtomically(file, *png, writeOptions());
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
std::string ShareButton::path() { return (qv::DataFolder::current() / kFileName).string(); }

void ShareButton::setWriteOptions(qv::AtomicWriteOptions options) { writeOptions() = std::move(options); }
