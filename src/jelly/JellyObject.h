#pragma once

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <vector>

/// The soft body of the player: a ring (or grid) of small physical reference points held to
/// the central body and to each other by zero-length springs, and a flat grid mesh skinned to
/// those points with inverse-distance weights, so the drawn picture squashes and wobbles.
///
/// Needs a Rigidbody2D (the central body), a MeshFilter and a MeshRenderer on its object.
/// Everything under the jelly's transform is its own: the points live there, and anything
/// else found there at creation or rebuild is destroyed. Followers go in childObjects.
class JellyObject final : public qv::Component {
    QV_COMPONENT(JellyObject)

public:
    enum class ShapeTypes { Circle = 0, Rectangle = 1 };
    static constexpr std::uint8_t kCollisionPhases =
        qv::ContactPhase::CollisionEnter | qv::ContactPhase::CollisionStay | qv::ContactPhase::CollisionExit;

    /// Put on every reference point; the points' contacts reach the jelly through it.
    class thisPropagateCollisions final : public qv::Component {
        QV_COMPONENT(thisPropagateCollisions)
    public:
        std::uint8_t handledContacts() const override { return kCollisionPhases; }
        void onCollisionEnter2D(const qv::Collision2D& collision) override;
        void onCollisionStay2D(const qv::Collision2D& collision) override;
        void onCollisionExit2D(const qv::Collision2D& collision) override;

    private:
        void forward(qv::ContactPhase phase, const qv::Collision2D& collision);
    };

    ShapeTypes shapeType = ShapeTypes::Circle;
    int referencePointsCount = 12;
    float referencePointDistanceFromCenter = 1.f;
    int referencePointRows = 4;
    int referencePointColumns = 4;
    float referencePointXSpacing = 1.f;
    float referencePointYSpacing = 1.f;
    float referencePointRadius = 0.25f;

private:
    int RPC = 0;

public:
    int width = 5;
    int height = 5;
    float mappingDetail = 10.f;
    float springDampingRatio = 0.f;
    float springFrequency = 2.f;
    /// The springs push as forces the bodies integrate, so they swing and the swing dies by
    /// springDampingRatio; off, they are the physics engine's soft constraints, whose own step
    /// damps them (a stiff spring hardly swings at all). Forces suit soft springs only: a
    /// spring must stay well under about 8 Hz at the game's step.
    bool springsAsForces = false;
    /// How the body takes a push (a launch). Off, all of it goes on the central body and the
    /// springs share it out. On, each body takes its share by mass at once, so the points are
    /// not left behind and wrenched after the centre (soft springs would let them trail far).
    bool pushWholeBody = false;
    /// With pushWholeBody: how much more than its mass share the point straight behind the
    /// push takes (the side the finger pulled), and how much less the one straight ahead; the
    /// back of the ring then catches up with the front, squashing it along the push, and it
    /// springs back and wobbles. 0 pushes every body alike.
    float pulledSideFirst = 0.f;
    /// In calm mode, the share of a point's stretch beyond its rest distance from the centre
    /// that the mesh shows (1 all of it): the jelly is drawn swelling less as it wobbles. Only
    /// the drawing: a run must play the same whatever the setting (the board and the ghosts
    /// replay it), and a point drawn nearer the centre never shows inside what it touches.
    float calmStretch = 1.f;
    qv::AssetRef<qv::PhysicsMaterial2D> PhysMaterial;
    std::vector<qv::Handle<qv::GameObject>> childObjects;

private:
    std::vector<qv::Vec3> childOffsets;

public:
    bool showGizmos = true;
    bool printCollisions = true;

    void Clear();
    void CreateChildrenOffsets();
    void CreateReferencePoints();
    void AttachWithSpringJoint(qv::GameObject& referencePoint, qv::GameObject& connected);
    void IgnoreCollisionsBetweenReferencePoints();
    /// The object's world position in this jelly's frame (its position, rotation and scale undone).
    qv::Vec3 LocalPosition(const qv::GameObject& obj) const;
    void ReBuild();
    void ChangeSize(float size);
    void ChangeSize_Delta(float delta);
    void allVelocityZero();
    /// Keeps this share of how fast the points and the centre move against the body as a
    /// whole (its momentum and its spin stay as they are): 1 changes nothing, 0 stops all
    /// wobble at once. Sleeping bodies are left out.
    void KeepInnerMotion(float share);
    /// For the next physics step, draws the points on the `toward` side out that way, each by
    /// up to `force` newtons (the more the nearer it faces `toward`), with the centre taking
    /// their sum back: the jelly stretches that way without moving off.
    void Lean(qv::Vec2 toward, float force);
    /// A continuous force for the next physics step, taken as pushWholeBody says.
    void Push(qv::Vec2 force);
    void AddChildObject(qv::GameObject* GO, qv::Vec3 Offset);
    void AddChildObject(qv::GameObject* GO);

    void CreateMesh();
    void MapVerticesToReferencePoints();
    void UpdateVertexPositions();
    void UpdateChildren();

    // What the build produced, read-only.
    int pointCount() const { return RPC; }
    const std::vector<qv::Handle<qv::GameObject>>& points() const { return referencePoints; }
    const std::vector<qv::Vec3>& restVertices() const { return vertices; }
    const std::vector<int>& meshTriangles() const { return triangles; }
    const std::vector<qv::Vec2>& meshUv() const { return uv; }
    /// The normalised weight of point j for vertex i.
    float weight(int i, int j) const { return weights[cell(i, j)]; }
    const std::vector<qv::Vec3>& followerOffsets() const { return childOffsets; }
    /// Each point's place in the jelly's frame as built.
    const std::vector<qv::Vec3>& restPointPositions() const { return restPoints; }

    void visitFields(qv::FieldVisitor& v) override;
    const qv::Range<float>* objectScaleRange() const override;
    void awake() override;
    void start() override;
    void update() override;
    std::uint8_t handledContacts() const override { return kCollisionPhases; }
    void onCollisionEnter2D(const qv::Collision2D& collision) override;
    void onCollisionStay2D(const qv::Collision2D& collision) override;
    void onCollisionExit2D(const qv::Collision2D& collision) override;

private:
    void countPoints();
    void build();
    qv::GameObject& createPoint(int index, qv::Vec3 localPosition, float colliderRadius);
    // Layout sizes with the guards applied: no negative counts, at least one mesh cell.
    int cellsAcross() const;
    int cellsUp() const;

    std::vector<qv::Handle<qv::GameObject>> referencePoints;
    int vertexCount = 0;
    std::vector<qv::Vec3> vertices;
    std::vector<int> triangles;
    std::vector<qv::Vec2> uv;
    // Each vertex's offset from each point and that point's weight, one row of vertices per
    // point (cell(i, j)); the skinning runs along the rows.
    size_t cell(int vertex, int point) const {
        return static_cast<size_t>(point) * static_cast<size_t>(vertexCount) + static_cast<size_t>(vertex);
    }
    static void accumulate(float* sum, float point, const float* offset, const float* weight, size_t n);
    /// The point (local to the centre) with `share` of its reach beyond its rest distance.
    static qv::Vec3 lessStretched(qv::Vec3 point, qv::Vec3 rest, float share);
    std::vector<float> offsetX, offsetY, offsetZ;
    std::vector<float> weights;
    // Each point's place in the jelly's frame at build time: where a lost point is taken to be.
    std::vector<qv::Vec3> restPoints;
    std::vector<float> sumX, sumY, sumZ;  // the skinned vertices being summed
    std::vector<qv::Vec3> movedScratch;   // the mesh's previous vertices, filled anew each frame
    std::vector<qv::Rigidbody2D*> innerScratch;  // the bodies KeepInnerMotion brakes
};
