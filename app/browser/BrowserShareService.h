#pragma once

#include "platform/services/ShareService.h"

#include <string>

/// The phone's own share sheet, through the page (web/share.js): the picture goes as a PNG file
/// where the browser can share files, else the text and the page's address go; with no share
/// sheet the text and address are copied and a "Copied" notice says so.
class BrowserShareService final : public qv::ShareService {
public:
    /// The link is the page's own address, not the store's: the player shares what they play.
    void share(const std::string& text, const std::string& imagePath, const std::string& link,
               const std::string& subject) override;
};
