#include "BrowserShareService.h"

#include "platform/scene/Log.h"
#include "platform/ui/Notice.h"

#include <emscripten.h>

namespace {
// How a share ended, as web/share.js reports it.
enum Outcome { kShared = 0, kCopied = 1, kFailed = 2 };
}  // namespace

void BrowserShareService::share(const std::string& text, const std::string& imagePath, const std::string& link,
                                const std::string& subject) {
    qv::Log::info("[share] text \"" + text + "\" image \"" + imagePath + "\" link \"" + link + "\" subject \"" +
                  subject + "\"");
    EM_ASM({ Module.quivvleShare(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2)); }, text.c_str(),
           imagePath.c_str(), subject.c_str());
}

extern "C" {

/// The end of a share (after the sheet closed, or the copy), called by the page between frames.
EMSCRIPTEN_KEEPALIVE void quivvle_share_done(int outcome) {
    if (outcome == kCopied) {
        qv::Notice::show("Copied");
    } else if (outcome == kFailed) {
        qv::Log::error("[share] neither the share sheet nor the clipboard took the invitation");
        qv::Notice::show("Could not share");
    }
}

}  // extern "C"
