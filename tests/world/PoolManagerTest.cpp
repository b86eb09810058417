/*
 * Takes clones out of a named pool and hands them back, by key, by the clone's own name or by a
 * timer on the clone, and checks the effects that are built on this. The make helper sets up a
 * manager with one Sparkle2 pool; Spawn then wakes the oldest queued clone or makes a new one when
 * the queue is empty, and Recycle puts a clone to sleep and queues it. Names decide which pool is
 * meant, so much of the checking is about the exact name a clone carries.
 */
#include "world/PoolManager.h"
#include "audio/SoundManager.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"
#include "support/TestClips.h"
#include "world/RecycleAfter.h"
#include "world/displayEffect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class PoolManagerTest : public EngineFixture {
protected:
    /// A manager pooling a "Sparkle2" template that hands itself back after recycleAfter s.
    PoolManager& make(int initialCapacity, float recycleAfter = 1.f) {
        auto sparkle = qv::GameObject::makeDetached("Sparkle2");
        // The time is set on the template before it becomes const, and the clones made from it
        // carry the same value.
        sparkle->addComponent<RecycleAfter>()->t = recycleAfter;
        sparkle_ = std::move(sparkle);
        auto* pm = qv::GameObject::create("Pool Manager")->addComponent<PoolManager>();
        pm->prefabsToPool.push_back({qv::TemplateRef(sparkle_, "Sparkle2"), initialCapacity});
        step(1);  // the pools are made before the manager's first frame
        return *pm;
    }
    std::shared_ptr<const qv::GameObject> sparkle_;
};

TEST_F(PoolManagerTest, UpFrontClonesWaitInactiveUnderTheHolderWithTheTemplatesName) {
    PoolManager& pm = make(3);
    qv::GameObject* holder = qv::find("Sparkle2 Pool");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->transform().childCount(), 3);
    for (qv::Transform* c : holder->transform().children()) {
        // The name has no (Clone) suffix, which is what lets Recycle find the pool from the clone
        // alone.
        EXPECT_EQ(c->gameObject().name(), "Sparkle2");
        EXPECT_FALSE(c->gameObject().activeSelf());
    }
    qv::GameObject* out = pm.Spawn("Sparkle2");
    EXPECT_TRUE(out->activeSelf());
    EXPECT_EQ(out->transform().parent(), &holder->transform());
    pm.Recycle(out);  // an up-front clone carries the key itself
    EXPECT_FALSE(out->activeSelf());
}

TEST_F(PoolManagerTest, AnEmptyQueueClonesWithTheSuffixAndReuseIsFirstInFirstOut) {
    PoolManager& pm = make(0);
    // A pool with no clones up front still has its holder, ready for those made on demand.
    ASSERT_NE(qv::find("Sparkle2 Pool"), nullptr);
    qv::GameObject* a = pm.Spawn("Sparkle2");
    qv::GameObject* b = pm.Spawn("Sparkle2");
    EXPECT_EQ(a->name(), "Sparkle2(Clone)");
    EXPECT_NE(a, b);
    // The key is passed because these clones were made on demand and carry the suffix, so their
    // own name matches no pool.
    pm.Recycle("Sparkle2", a);
    pm.Recycle("Sparkle2", b);
    EXPECT_EQ(pm.pool("Sparkle2")->queued().size(), 2u);
    // The clone handed back first comes out first; last in, first out would give b here.
    EXPECT_EQ(pm.Spawn("Sparkle2"), a);
    EXPECT_EQ(pm.Spawn("Sparkle2"), b);
}

TEST_F(PoolManagerTest, NamesWithoutAPoolAreLoggedAndChangeNothing) {
    PoolManager& pm = make(0);
    qv::GameObject* made = pm.Spawn("Sparkle2");
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"spawn, other letter case", [&] { EXPECT_EQ(pm.Spawn("sparkle2"), nullptr); }},
        {"recycle by an unknown name", [&] { pm.Recycle("Nope", made); }},
        {"recycle by a clone's own suffixed name", [&] { pm.Recycle(made); }},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so each one is measured by how far it raises the count.
        int before = log().count("no pool by that name");
        c.act();
        EXPECT_EQ(log().count("no pool by that name"), before + 1) << c.what;
        EXPECT_TRUE(made->activeSelf()) << c.what;
    }
}

TEST_F(PoolManagerTest, RecycleAfterHandsBackOnGameTimeAndRestartsOnEachSpawn) {
    PoolManager& pm = make(1, 0.5f);
    qv::GameObject* s = pm.Spawn("Sparkle2");
    float spawnedAt = qv::Time::time();
    while (s->activeSelf()) {
        step(1);
        // This bound also ends the loop with a failure if the clone is never handed back.
        ASSERT_LT(qv::Time::time() - spawnedAt, 0.6f);
    }
    // Game time advances in whole frames and steps, so the clone comes back at 0.5 s or slightly
    // later, never sooner.
    EXPECT_GE(qv::Time::time() - spawnedAt, 0.5f);
    EXPECT_EQ(pm.pool("Sparkle2")->queued().size(), 1u);

    step(30);
    ASSERT_EQ(pm.Spawn("Sparkle2"), s);  // handed out again: its timer starts over
    // 20 frames are about 0.33 s, less than the 0.5 s it is given. Time carried over from before
    // the spawn would already have sent it back.
    step(20);
    EXPECT_TRUE(s->activeSelf());

    qv::Time::setTimeScale(0.f);  // a paused clock holds it out
    // A full second of frames is twice the clone's time, so it would be gone if the clock were
    // running.
    step(60);
    EXPECT_TRUE(s->activeSelf());
}

TEST_F(PoolManagerTest, TimeZeroHandsBackAtTheFirstPhysicsStep) {
    PoolManager& pm = make(1, 0.f);
    qv::GameObject* s = pm.Spawn("Sparkle2");
    step(2);  // two frames of 1/60 s hold at least one 0.02 s step
    EXPECT_FALSE(s->activeSelf());
}

TEST_F(PoolManagerTest, WithoutAManagerTheFirstAccessMakesOne) {
    PoolManager* made = PoolManager::Instance();
    EXPECT_EQ(made->gameObject().name(), "Pool Manager");
    EXPECT_EQ(PoolManager::Instance(), made);
    // A manager made on demand has no pools, so a spawn gives null.
    EXPECT_EQ(made->Spawn("Sparkle2"), nullptr);
}

TEST_F(PoolManagerTest, AnEffectIsPlacedAtItsSpotWithItsSoundOrOnlySoundsWithoutAPool) {
    make(1);
    auto* sounds = qv::GameObject::create("SoundManager")->addComponent<SoundManager>();
    qv::GameObject* spot = qv::GameObject::create("Spot");
    spot->transform().setPosition({3.f, 4.f, 0.f});
    auto* effect = spot->addComponent<displayEffect>();
    effect->EffectName = "Sparkle2";
    // The clip is named after the last part of its path, which is why the log is searched for
    // chime.
    effect->SoundEffect = qv::AssetRef<qv::AudioClip>(toneClip("audio/chime", 5.f));
    effect->SpawnEffect();
    // The pool holds one clone, so the first child must be the one the effect took.
    qv::GameObject& sparkle = qv::find("Sparkle2 Pool")->transform().child(0)->gameObject();
    ASSERT_TRUE(sparkle.activeSelf());
    EXPECT_EQ(sparkle.transform().position(), qv::Vec3(3.f, 4.f, 0.f));
    ASSERT_EQ(sounds->player()->oneShots().size(), 1u);
    EXPECT_EQ(sounds->player()->oneShots()[0].volumeScale, 1.f);
    EXPECT_EQ(log().count("playSound: chime"), 1);

    effect->EffectName = "Missing";
    effect->SpawnEffect();
    EXPECT_TRUE(log().contains("no pool by that name"));
    // The sound does not depend on the clone: with no pool by that name it is played all the same,
    // which makes two.
    EXPECT_EQ(log().count("playSound: chime"), 2);
}

}  // namespace
