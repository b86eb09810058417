#pragma once

#include "platform/services/ShareService.h"

#include <string>

namespace qv {

/// The desktop share sheet: logs the four arguments of every share and opens its own sheet
/// with the picture and the text; "Copy" puts the text and the picture's path on the
/// clipboard (with a notice saying whether it did), "Open folder" opens the folder that holds
/// the picture.
class LocalShareService final : public ShareService {
public:
    static constexpr const char* kCopied = "Copied";
    static constexpr const char* kNotCopied = "Could not copy";

    void share(const std::string& text, const std::string& imagePath, const std::string& link,
               const std::string& subject) override;

    /// What "Copy" puts on the clipboard for the last share: the text, then the path.
    std::string clipboardText() const;
    /// False (logged) when the platform has no clipboard (a headless run).
    bool copyToClipboard() const;
    /// False (logged) when the platform cannot open folders.
    bool openFolder() const;

private:
    std::string text_;
    std::string imagePath_;
};

}  // namespace qv
