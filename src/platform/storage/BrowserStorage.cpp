#include "platform/storage/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qv::BrowserStorage {

void keepWrittenFiles() {
#ifdef __EMSCRIPTEN__
    // The page's storage script (web/storage.js) owns the browser side.
    EM_ASM({ if (Module.quivvleSyncStorage) Module.quivvleSyncStorage(); });
#endif
}

}  // namespace qv::BrowserStorage
