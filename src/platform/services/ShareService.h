#pragma once

#include <string>

namespace qv {

/// The platform's share sheet: hands a text and a picture file to an app the player picks.
class ShareService {
public:
    virtual ~ShareService() = default;
    /// `subject` titles the app chooser; `link` goes with the text where the platform uses it.
    virtual void share(const std::string& text, const std::string& imagePath, const std::string& link,
                       const std::string& subject) = 0;
};

}  // namespace qv
