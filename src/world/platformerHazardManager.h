#pragma once

#include "platform/content/TemplateRef.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/Component.h"

#include <vector>

/// Lays out a straight course along x once, before its first frame: 100 platforms and 99
/// hazards, each cloned from a list ordered easy to hard. Along the course the window of
/// templates that may be drawn slides towards the hard end: its hard edge follows the
/// difficulty curve, its easy edge trails the progress by a quarter.
class platformerHazardManager : public qv::Component {
    QV_COMPONENT(platformerHazardManager)
public:
    std::vector<qv::TemplateRef> platformPrefabs;
    std::vector<qv::TemplateRef> HazardPrefab;
    /// Half the random vertical spread of the platforms, world units.
    float platformYoffset = 0.f;
    float platformSpacing = 4.f;
    float platformStartX = -4.f;
    float hazardSpacing = 4.f;
    float hazardStartX = 0.f;
    float Z = 0.f;
    /// Difficulty for progress 0 … 1 along the course.
    qv::AnimationCurve difficultyCurve;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;

    /// The drawing window of a list of n templates: lower and upper index.
    struct Window {
        int lower = 0;
        int upper = 0;
    };
    static Window window(int n, float hardEdge, float easyEdge);

private:
    void place(const qv::TemplateRef& piece, qv::Vec3 at);
};
