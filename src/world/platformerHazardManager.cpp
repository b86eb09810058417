/*
 * Turns progress along the course into a random choice of templates. For each row, start evaluates
 * the difficulty curve, has window turn the two edges into an index range per list, draws an index
 * with pick and hands the template to place, which clones it. Nothing is carried from one row to
 * the next except the random sequence.
 */
#include "world/platformerHazardManager.h"

#include "core/FloatText.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"

#include <string>

namespace {
constexpr int kRows = 100;
// The easy edge of the window trails the progress by this much.
constexpr float kTrail = 0.25f;

// A random index of the window; the lower one when the window holds no other.
int pick(platformerHazardManager::Window w) { return qv::Random::range(w.lower, w.upper); }
}  // namespace

void platformerHazardManager::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "platformPrefabs", platformPrefabs);
    qv::field(v, "HazardPrefab", HazardPrefab);
    qv::field(v, "platformYoffset", platformYoffset);
    qv::field(v, "platformSpacing", platformSpacing);
    qv::field(v, "platformStartX", platformStartX);
    qv::field(v, "hazardSpacing", hazardSpacing);
    qv::field(v, "hazardStartX", hazardStartX);
    qv::field(v, "Z", Z);
    qv::field(v, "difficultyCurve", difficultyCurve);
}

// Maps edges of 0 … 1 onto indexes 0 … n - 1 and cuts fractions off: with n = 5, a hard edge of
// 0.5 gives upper 2 and 0.99 gives 3, so the last template needs a full 1. The curve's value is
// clamped here; the easy edge must arrive clamped.
platformerHazardManager::Window platformerHazardManager::window(int n, float hardEdge, float easyEdge) {
    const float last = static_cast<float>(n - 1);
    return Window{static_cast<int>(qv::mathf::lerp(0.f, last, easyEdge)),
                  static_cast<int>(qv::mathf::lerp(0.f, last, qv::mathf::clamp01(hardEdge)))};
}

void platformerHazardManager::start() {
    if (platformPrefabs.empty() || HazardPrefab.empty()) {
        // No index is valid in an empty list: the course stays empty rather than half built.
        qv::Log::info("[world] " + gameObject().name() + ": no " + (platformPrefabs.empty() ? "platform" : "hazard") +
                      " templates; no course laid out");
        return;
    }
    const int platforms = static_cast<int>(platformPrefabs.size());
    const int hazards = static_cast<int>(HazardPrefab.size());
    for (int i = 0; i < kRows; ++i) {
        const float t = qv::mathf::clamp01(static_cast<float>(i) / kRows);
        const float d = difficultyCurve.Evaluate(t);
        // Stays 0 for rows 0 to 25 and reaches 0.74 at row 99.
        const float e = qv::mathf::clamp01(t - kTrail);
        const Window platformWindow = window(platforms, d, e);
        const Window hazardWindow = window(hazards, d, e);
        const std::string row = std::to_string(i) + " ";
        qv::Log::info(row + floatText(t) + " " + floatText(qv::mathf::clamp(t - 0.9f, 0.f, 1.f)));
        qv::Log::info(row + floatText(d) + " " + floatText(e));
        qv::Log::info(row + std::to_string(hazardWindow.upper) + " " + std::to_string(hazardWindow.lower));

        // With an offset of 2 the height lies between -3 and 1.
        const float y = qv::Random::range(-platformYoffset, platformYoffset) - 1.f;
        place(platformPrefabs[pick(platformWindow)], {platformSpacing * i + platformStartX, y, Z});
        // Row 0 gets no hazard; with the default spacing the first one is at x = 4.
        if (i >= 1) place(HazardPrefab[pick(hazardWindow)], {hazardSpacing * i + hazardStartX, 0.f, 0.f});
    }
}

// A reference that resolves to nothing leaves a gap and an error line; the remaining rows are
// still laid out.
void platformerHazardManager::place(const qv::TemplateRef& piece, qv::Vec3 at) {
    if (!piece) {
        qv::Log::error("[world] " + gameObject().name() + ": no template " + piece.path());
        return;
    }
    qv::instantiate(*piece.get(), at, 0.f, &transform());
}
