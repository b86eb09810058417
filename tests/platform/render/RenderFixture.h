#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A running engine with a camera at (0, 0, -10) and helpers to draw offscreen and read the
/// frame back. The frame is 160 × 120 pixels and orthographicSize 1, so 60 pixels per unit.
class RenderFixture : public EngineFixture {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    RenderFixture() {
        qv::Screen::setSize(kWidth, kHeight);
        qv::GameObject* o = qv::GameObject::create("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition({0.f, 0.f, -10.f});
        camera = o->addComponent<qv::Camera>();
        camera->orthographicSize = 1.f;
        camera->backgroundColor = qv::Color::black();
    }

    /// A quad mesh of the given size at position, drawn in one colour (or a texture).
    qv::MeshRenderer* makeQuad(const std::string& name, qv::Vec3 position, qv::Color color, float size = 1.f,
                               std::shared_ptr<qv::Texture> texture = nullptr) {
        qv::GameObject* o = qv::GameObject::create(name);
        o->transform().setPosition(position);
        o->addComponent<qv::MeshFilter>()->setMesh(qv::Mesh::quad(size, size));
        auto* r = o->addComponent<qv::MeshRenderer>();
        auto m = std::make_shared<qv::Material>(name);
        m->setColor(color);
        if (texture) m->setMainTexture(std::move(texture));
        r->setSharedMaterial(m);
        return r;
    }

    /// Renders one frame on a software device and keeps its pixels.
    void renderSoftware() {
        if (!device) device = qv::makeSoftwareDevice(kWidth, kHeight);
        ASSERT_TRUE(device);
        qv::RenderSystem rs(*device);
        rs.addOverlay([this](qv::RenderDevice& d) { pixels = d.readPixels(); });
        rs.render();
    }

    /// The pixel at x, y counted from the BOTTOM-LEFT (the camera's screen convention).
    std::uint32_t pixelAt(float x, float y) const {
        int px = static_cast<int>(x), py = kHeight - 1 - static_cast<int>(y);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * kWidth + px) * 4];
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    }
    std::uint32_t pixelAtWorld(qv::Vec3 world) const {
        qv::Vec3 s = camera->worldToScreenPoint(world);
        return pixelAt(s.x, s.y);
    }

    qv::Camera* camera = nullptr;
    std::unique_ptr<qv::SoftwareDevice> device;
    std::vector<std::uint8_t> pixels;
};

inline constexpr std::uint32_t kRed = 0xFF0000FF;
inline constexpr std::uint32_t kBlue = 0x0000FFFF;
inline constexpr std::uint32_t kBlack = 0x000000FF;
