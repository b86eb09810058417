#include "services/ShareButton.h"

#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/services/NativeShare.h"
#include "platform/storage/DataFolder.h"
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
    if (std::filesystem::exists(file, ec)) return;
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

std::string ShareButton::path() { return qv::DataFolder::current().string() + kFileName; }

void ShareButton::setWriteOptions(qv::AtomicWriteOptions options) { writeOptions() = std::move(options); }
