#pragma once

#include "platform/scene/Component.h"

#include <string>

namespace qv {

/// The share sheet as a component, beside the control that shares: passes the call to the
/// platform's share service (logged as an error when there is none).
class NativeShare final : public Component {
    QV_COMPONENT(NativeShare)
public:
    void Share(const std::string& text, const std::string& imagePath, const std::string& link,
               const std::string& subject);
};

}  // namespace qv
