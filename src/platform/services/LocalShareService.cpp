/*
 * Shows a share sheet and carries out its two buttons through SDL, one filling the clipboard and
 * the other opening a folder. Each share replaces the remembered text and picture path, which the
 * buttons use.
 */
#include "platform/services/LocalShareService.h"

#include "platform/scene/Log.h"
#include "platform/services/ShareSheetScreen.h"
#include "platform/ui/Notice.h"

#include <SDL.h>

#include <filesystem>

namespace qv {

void LocalShareService::share(const std::string& text, const std::string& imagePath, const std::string& link,
                              const std::string& subject) {
    Log::info("[share] text \"" + text + "\" image \"" + imagePath + "\" link \"" + link + "\" subject \"" + subject + "\"");
    // Stored before the sheet opens because its buttons read these members, not this call's
    // arguments. The callbacks hold this object's address, so it must still exist when a button is
    // pressed.
    text_ = text;
    imagePath_ = imagePath;
    // Copying shows nothing by itself, so the player is told whether it worked.
    ShareSheetScreen::show({text, imagePath, link, subject},
                           {[this] { Notice::show(copyToClipboard() ? kCopied : kNotCopied); }, [this] { openFolder(); }});
}

std::string LocalShareService::clipboardText() const { return text_ + "\n" + imagePath_; }

bool LocalShareService::copyToClipboard() const {
    if (SDL_SetClipboardText(clipboardText().c_str()) != 0) {
        Log::info(std::string("[share] no clipboard: ") + SDL_GetError());
        return false;
    }
    Log::info("[share] copied the text and the picture's path");
    return true;
}

bool LocalShareService::openFolder() const {
    const std::string folder = std::filesystem::path(imagePath_).parent_path().string();
    if (SDL_OpenURL(("file://" + folder).c_str()) != 0) {
        Log::info("[share] cannot open " + folder + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace qv
