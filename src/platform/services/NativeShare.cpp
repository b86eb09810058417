/*
 * Forwards a share request, unchanged, to whichever share service the engine holds. The service is
 * looked up on each call, and without one the request is dropped.
 */
#include "platform/services/NativeShare.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/services/ShareService.h"

namespace qv {

void NativeShare::Share(const std::string& text, const std::string& imagePath, const std::string& link,
                        const std::string& subject) {
    ShareService* service = Engine::find<ShareService>();
    if (!service) {
        Log::error("[share] no share service");
        return;
    }
    service->share(text, imagePath, link, subject);
}

}  // namespace qv
