#pragma once

#include "platform/scene/Fields.h"

#include <string>

/// One ad unit identifier per mobile platform, set in the scene.
struct PlatformID {
    std::string ANDROID;
    /// Carried for the iOS build; the Android build does not read it.
    std::string IOS;

    void visitFields(qv::FieldVisitor& v) {
        qv::field(v, "ANDROID", ANDROID);
        qv::field(v, "IOS", IOS);
    }
};
