#pragma once

#include "platform/content/AssetLoaders.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceFolder.h"
#include "platform/content/SceneCatalog.h"
#include "platform/content/TemplateRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

/// A text file loaded as an asset (resources/*.txt).
struct Blob {
    std::string text;
};

struct Spot {
    qv::Vec2 at;
    float weight = 1.f;
    void visitFields(qv::FieldVisitor& v) {
        field(v, "at", at);
        field(v, "weight", weight);
    }
};

enum class ProbeMode { Idle, Run, Jump };

/// A component with a field of every kind, which notes when it wakes.
class Probe final : public qv::Component {
    QV_COMPONENT(Probe)
public:
    bool flag = false;
    int count = 0;
    float speed = 1.f;
    std::string label;
    qv::Vec2 v2;
    qv::Vec3 v3;
    qv::Color tint;
    ProbeMode mode = ProbeMode::Idle;
    qv::Handle<qv::GameObject> target;
    qv::Handle<Probe> peer;
    qv::Handle<Probe> body;
    std::vector<Spot> spots;
    std::vector<int> numbers;
    qv::TemplateRef spawn;
    qv::AssetRef<Blob> blob;

    bool targetSetAtAwake = false;
    static std::vector<std::string>& awakened() {
        static std::vector<std::string> names;
        return names;
    }

    void visitFields(qv::FieldVisitor& v) override {
        field(v, "flag", flag);
        field(v, "count", count);
        field(v, "speed", speed);
        field(v, "label", label);
        field(v, "v2", v2);
        field(v, "v3", v3);
        field(v, "tint", tint);
        field(v, "mode", mode, {"Idle", "Run", "Jump"});
        field(v, "target", target);
        field(v, "peer", peer);
        field(v, "body", body);
        field(v, "spots", spots);
        field(v, "numbers", numbers);
        field(v, "spawn", spawn);
        field(v, "blob", blob);
    }
    void awake() override {
        awakened().push_back(gameObject().name());
        targetSetAtAwake = static_cast<bool>(target);
    }
};

/// A running engine with the fixture content folder (tests/fixtures/content) installed.
class ContentTest : public EngineFixture {
protected:
    ContentTest();
    ~ContentTest() override;

    /// Requests the scene and loads it at once; false when nothing was loaded.
    bool load(const std::string& scene);
    /// The number of log lines with the content tag.
    int contentLines() const;

    qv::ComponentRegistry registry;
    qv::ResourceFolder folder;
    qv::SceneCatalog catalog{folder};
};
