/*
 * Builds UI trees in code for tests that run on the engine fixture. A test makes a canvas, hangs
 * elements under it with a Placement for each, calls layoutFor with a screen size and then reads
 * the resulting rectangles through screenRect.
 */
#pragma once

#include "platform/math/Vec2.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

#include <string>

/// Placement of one element, in reference pixels.
struct Placement {
    // With both anchors on the same point, sizeDelta is the whole size, so a default Placement
    // gives a 100 by 100 box around the middle of its parent. Anchors set apart, such as 0 and 1,
    // add the parent's span to it.
    qv::Vec2 anchorMin{0.5f, 0.5f};
    qv::Vec2 anchorMax{0.5f, 0.5f};
    qv::Vec2 pivot{0.5f, 0.5f};
    qv::Vec2 anchoredPosition;
    qv::Vec2 sizeDelta{100.f, 100.f};
};

/// A running engine with helpers to build canvases and elements in code.
class UiFixture : public EngineFixture {
protected:
    qv::GameObject* makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        qv::GameObject* o = qv::GameObject::create(name);
        o->addComponent<qv::RectTransform>();
        o->addComponent<qv::Canvas>()->sortingOrder = sortingOrder;
        return o;
    }

    /// An element with a RectTransform and, unless image is false, a plain Image.
    qv::GameObject* makeElement(const std::string& name, qv::GameObject* parent, const Placement& p = {},
                                bool image = true) {
        qv::GameObject* o = qv::GameObject::create(name);
        // The parent is dereferenced straight away, so it must exist; makeCanvas supplies a root.
        o->transform().setParent(&parent->transform(), false);
        auto* rt = o->addComponent<qv::RectTransform>();
        rt->anchorMin = p.anchorMin;
        rt->anchorMax = p.anchorMax;
        rt->pivot = p.pivot;
        rt->anchoredPosition = p.anchoredPosition;
        rt->sizeDelta = p.sizeDelta;
        if (image) o->addComponent<qv::Image>();
        return o;
    }

    // Screen and layout get the same size, so code that asks Screen agrees with the rectangles.
    void layoutFor(int width, int height) {
        qv::Screen::setSize(width, height);
        qv::UiSystem::layout({static_cast<float>(width), static_cast<float>(height)});
    }

    static qv::Rect screenRect(qv::GameObject* o) { return o->getComponent<qv::RectTransform>()->worldRect(); }
};
