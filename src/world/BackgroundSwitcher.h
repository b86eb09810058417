#pragma once

#include "core/SceneSingleton.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/scene/AssetRef.h"

#include <string>
#include <vector>

/// A picture the switcher can show, chosen by name.
struct Background {
    std::string name;
    qv::AssetRef<qv::Texture> image;
    void visitFields(qv::FieldVisitor& v);
};

/// On a background: swaps its picture by name (scene bindings call it) and remembers the
/// last name shown in the stored settings.
class BackgroundSwitcher : public SceneSingleton<BackgroundSwitcher> {
    QV_COMPONENT(BackgroundSwitcher)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "BackgroundSwitcher",
                                                     "No Background Switcher Found!", qv::Log::Level::Error};

    std::string backgroundName = "bg_desert";
    std::vector<Background> backgrounds;

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;

    /// Shows the named picture with the current emission colour.
    void setBackground(const std::string& name);
    void setBackground(const std::string& name, qv::Color color);

private:
    qv::Material* mat = nullptr;
};
