/*
 * Makes the UI components and their asset types known to the content system: registerUiComponents
 * fills the registry it is given and adds loaders for controllers and clips, each with its file
 * suffix. Loading a controller in turn loads the clips it names through Resources.
 */
#include "platform/content/PlatformRegistration.h"

#include "platform/content/AssetLoaders.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFile.h"
#include "platform/content/LoadReport.h"
#include "platform/content/Resources.h"
#include "platform/ui/AnimationClip.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/BackKey.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CompactRect.h"
#include "platform/ui/Image.h"
#include "platform/ui/PrepareLabels.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayout.h"

#include <nlohmann/json.hpp>

namespace qv {
namespace {

// Reads the JSON and builds the controller from it, with one report shared by both steps. A file
// that gives no JSON ends in null, and no controller is built.
std::shared_ptr<AnimatorController> loadController(const std::string& file, const std::string& resourcePath) {
    LoadReport report("resources/" + resourcePath);
    auto json = readJsonFile(file, report);
    if (!json) return nullptr;
    // Clips named by path come from the same resource folder, cached there like any asset.
    return AnimatorController::fromJson(*json, report, [](const std::string& clipPath) {
        return std::shared_ptr<const AnimationClip>(Resources::load<AnimationClip>(clipPath).shared());
    });
}

}  // namespace

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<RectTransform>();
    registry.add<BackKey>();
    registry.add<CompactRect>();
    registry.add<Canvas>();
    registry.add<Image>();
    registry.add<Text>();
    registry.add<PrepareLabels>();
    registry.add<Button>();
    // A button can switch a toggle back (a confirmation's "Keep").
    registry.add<Toggle>().bindable("setIsOn", &Toggle::setIsOn);
    registry.add<Slider>();
    registry.add<Animator>();
    registry.add<VerticalLayout>();

    AssetLoaders::add<AnimatorController>(loadController, {".controller.json"});
    // The lambda puts the same resources/ prefix on the path that loadController gives its report,
    // so both asset kinds name their files alike.
    AssetLoaders::add<AnimationClip>(
        [](const std::string& file, const std::string& resourcePath) {
            return AnimationClip::loadFile(file, "resources/" + resourcePath);
        },
        {".anim.json"});
}

}  // namespace qv
