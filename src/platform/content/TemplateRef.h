#pragma once

#include "platform/scene/AssetRef.h"
#include "platform/scene/GameObject.h"

namespace qv {

/// A component field holding a template, written {"asset": "PullLine"} (resources/PullLine.json).
/// Clone it with instantiate(*ref); the template itself stays read-only.
using TemplateRef = AssetRef<const GameObject>;

}  // namespace qv
