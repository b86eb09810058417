/*
 * Looks up the engine's ResourceFolder on each call and passes template requests on to it; without
 * a folder, the caller gets null and a log line.
 */
#include "platform/content/Resources.h"

#include "platform/scene/Engine.h"

namespace qv {

ResourceFolder* Resources::folderFor(const std::string& what) {
    ResourceFolder* folder = Engine::find<ResourceFolder>();
    if (!folder) Log::error("[content] no resource folder to load \"" + what + "\" from");
    return folder;
}

const GameObject* Resources::loadTemplate(const std::string& path) {
    ResourceFolder* folder = folderFor(path);
    return folder ? folder->loadTemplate(path) : nullptr;
}

}  // namespace qv
