#pragma once

#include <functional>
#include <string>

namespace qv {

class GameObject;

/// The desktop share sheet's own screen: the shared picture beside the share text and its path, titled with
/// the subject as a phone's app chooser is, with "Copy", "Open folder" and "Close".
namespace ShareSheetScreen {
inline constexpr const char* kObjectName = "ShareSheet";

struct Content {
    std::string text;
    std::string imagePath;
    std::string link;
    std::string subject;
};
struct Actions {
    std::function<void()> copy;
    std::function<void()> openFolder;
};

/// Opens the screen in the running scene, replacing one already open; returns its root.
GameObject* show(const Content& content, Actions actions);
/// The open screen, or null.
GameObject* current();
}  // namespace ShareSheetScreen

}  // namespace qv
