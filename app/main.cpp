#include "platform/scene/Log.h"

int main() {
    qv::Log::info("Quivvle");
    return 0;
}
