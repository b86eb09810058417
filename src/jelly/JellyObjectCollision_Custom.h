#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/StepForce.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Routine.h"

#include <optional>
#include <utility>
#include <vector>

/// The game's reactions to what the jelly's points touch: a landing on "Ground" wakes the
/// camera and throws dust; a "hazard" kills the jelly and ends the game with its distance; the
/// "RestartPortal" puts it back at the start of a fresh level; the central trigger entering a
/// "Point" collects it.
class JellyObjectCollision_Custom final : public qv::Component, public qv::StepForce {
    QV_COMPONENT(JellyObjectCollision_Custom)

public:
    /// A particle setting drawn per particle between two constants.
    struct MMRange {
        float Min = 0.f;
        float Max = 0.f;
        void visitFields(qv::FieldVisitor& v);
    };

private:
    bool _isOnGround = false;

public:
    /// Game time (seconds) at which the jelly last left the ground.
    float lastOnGroundTime = 0.f;

private:
    qv::Handle<qv::Rigidbody2D> RB2D;
    qv::Handle<qv::ParticleSystem> PS;

public:
    bool UseJellyColorForParticles = true;
    bool emitCollisionParticles = true;
    /// Landing speed ÷ this = dust start speed.
    float groundParticlesSpeedDenominator = 2.f;
    MMRange groundParticlesSize;
    /// Landing speed ÷ this = dust particles per landing point.
    float groundParticlesEmitDenominator = 2.f;
    MMRange hazardParticlesSpeed;
    MMRange hazardParticlesSize;
    int hazardEmit = 30;
    /// For groundSettleSeconds after its points touch the ground from the air, the jelly's
    /// inner motion (its points and centre against the body as a whole; its momentum and its
    /// roll are kept) dies away at this rate (per second; 0 lets it be). Springs lively enough
    /// to wobble in the air give a landing's squash back as a hop that carries the jelly on;
    /// braked inside every part of the physics step from the first touch, the squash settles.
    float groundSettleRate = 0.f;
    float groundSettleSeconds = 0.3f;
    /// At death the world holds still for this many real seconds (0: it does not), so the
    /// moment of the hit reads before the burst flies; never in calm mode.
    float deathHoldSeconds = 0.f;
    /// The death and portal bursts take the colours of the jelly's picture (its flag): its
    /// most common colour and up to three strong ones, in equal shares, instead of the
    /// particle system's own colour.
    bool burstInPictureColours = false;
    /// Landing dust starts on the surface it was thrown from, flies off it (never into it),
    /// is gone when it falls back to it, and takes the colour of the surface's top.
    bool dustFromSurface = false;

private:
    bool deathOccured = false;
    bool pointsOnGround = false;  // as the physics had it before the last part of a step
    float settleLeft = 0.f;       // seconds of braking left after the last landing
    std::vector<qv::Particle> dustScratch;  // reused: a landing allocates nothing
    const void* colouredSprite = nullptr;   // the sprite surfaceColour last measured...
    std::optional<qv::Color> spriteColour;  // ...and what it found

public:
    /// The landing thud, at a volume scale of the landing speed × 0.125.
    qv::AssetRef<qv::AudioClip> hitGroundSound;

private:
    /// Game time of the last thud.
    float hitGroundSoundTm = 0.f;

public:
    /// Played at death, at a volume scale of the speed × 0.25.
    qv::AssetRef<qv::AudioClip> deathSound;

public:
    bool isOnGround() const { return _isOnGround; }
    /// Leaving the ground (a change to false) records the time.
    void isOnGround(bool value);
    /// True from the first hazard on; the jelly is dead for the rest of the scene.
    bool dead() const { return deathOccured; }

    /// Wakes the camera follower; called by name so it runs after the contact pass.
    void MoveCamera();

    void visitFields(qv::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void push(float seconds) override;
    std::uint8_t handledContacts() const override {
        return qv::ContactPhase::CollisionEnter | qv::ContactPhase::CollisionStay | qv::ContactPhase::CollisionExit |
               qv::ContactPhase::TriggerEnter;
    }
    void onCollisionEnter2D(const qv::Collision2D& collision) override;
    void onCollisionStay2D(const qv::Collision2D& collision) override;
    void onCollisionExit2D(const qv::Collision2D& collision) override;
    void onTriggerEnter2D(qv::Collider2D& other) override;

private:
    void landed(float speed, const qv::Collision2D& collision);
    /// Puts the particles just emitted (`count` of them) on the touched surface, flying off it.
    void throwOffSurface(int count, const qv::ContactPoint2D& touch);
    /// The mean colour of the top third of the touched object's sprite, if it has one.
    std::optional<qv::Color> surfaceColour(const qv::GameObject& surface);
    void died(float speed);
    void restarted();
    /// The burst of the hazard and the portal: its speed and size ranges, then hazardEmit particles
    /// (calm mode's share of them).
    void burst();
    qv::Routine holdTheMoment(float seconds);
    /// The colours of the jelly's picture a burst takes, with their shares of it.
    std::vector<std::pair<qv::Color, float>> pictureColours() const;
};
