/*
 * Looks a picture up by name, puts it in the material's emission map and stores the name in the
 * settings. Waking fetches the material that later switches change, and resets the stored name,
 * but shows no picture itself.
 */
#include "world/BackgroundSwitcher.h"

#include "core/SettingsKeys.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Fields.h"

void Background::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "name", name);
    qv::field(v, "image", image);
}

void BackgroundSwitcher::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "backgroundName", backgroundName);
    qv::field(v, "backgrounds", backgrounds);
}

void BackgroundSwitcher::awake() {
    if (auto* renderer = gameObject().getComponent<qv::MeshRenderer>()) mat = renderer->material();
    // The default is written before it is read, so every new switcher starts on it.
    writeSetting(SettingsKeys::backgroundName, SettingsKeys::backgroundName.whenAbsent);
    backgroundName = readSetting(SettingsKeys::backgroundName);
}

void BackgroundSwitcher::setBackground(const std::string& name) {
    // Passing the present colour back in changes the picture alone; white only fills the argument
    // when there is no material to colour.
    setBackground(name, mat ? mat->getColor("_EmissionColor") : qv::Color::white());
}

void BackgroundSwitcher::setBackground(const std::string& name, qv::Color color) {
    for (const Background& b : backgrounds) {
        // The first entry with the name wins. A name that matches none leaves both the picture and
        // the stored setting as they were.
        if (b.name != name) continue;
        if (mat) {
            mat->setTexture("_EmissionMap", b.image.shared());
            mat->setColor("_EmissionColor", color);
        }
        writeSetting(SettingsKeys::backgroundName, name);
        return;
    }
}
