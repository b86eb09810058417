#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/B2Convert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/physics/StepForce.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace qv {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Springs applied as forces are stable only while ω·h stays well under 1 for the stiffest way
// their bodies swing together; a jelly's ring at 8 Hz reaches about 1.6 at the game's 0.02 s
// step. Where there are such springs (or other step forces), Box2D therefore takes the step as
// this many sub-steps, with the springs pushing anew before each; the game still sees one step
// (one fixedUpdate, one batch of contact messages), and a continuous force lasts all of them.
constexpr int kForceSpringSubsteps = 4;
// A step taken in sub-steps solves its contacts in each, so each needs fewer passes of the
// solver for the same settling: four sub-steps of 4 and 2 still do twice the velocity passes of
// one step of 8 and 3.
constexpr int kSubStepVelocityIterations = 4;
constexpr int kSubStepPositionIterations = 2;

enum class Moment { Enter, Stay, Exit };

// A contact as Box2D reported it, kept until the step is over. A collider that is destroyed
// before delivery clears itself out of every record (PhysicsWorld::forgetCollider).
struct RecordedContact {
    Moment moment = Moment::Enter;
    bool trigger = false;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    b2Vec2 normal{0.f, 0.f};  // from a towards b
    b2Vec2 velocityOfBOverA{0.f, 0.f};
    int pointCount = 0;
    b2Vec2 points[b2_maxManifoldPoints];
    bool reshape = false;  // an exit caused by a shape rebuilt in place
};

ContactPhase phaseOf(Moment m, bool trigger) {
    switch (m) {
        case Moment::Enter: return trigger ? ContactPhase::TriggerEnter : ContactPhase::CollisionEnter;
        case Moment::Stay: return trigger ? ContactPhase::TriggerStay : ContactPhase::CollisionStay;
        case Moment::Exit: break;
    }
    return trigger ? ContactPhase::TriggerExit : ContactPhase::CollisionExit;
}

bool hasReceiver(const GameObject& o, ContactPhase phase) {
    for (auto& c : o.components())
        if ((c->handledContacts() & static_cast<std::uint8_t>(phase)) && c->isActiveAndEnabled()) return true;
    return false;
}

int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

RecordedContact record(b2Contact& contact, Moment moment) {
    RecordedContact r;
    r.moment = moment;
    b2Fixture* fa = contact.GetFixtureA();
    b2Fixture* fb = contact.GetFixtureB();
    r.trigger = fa->IsSensor() || fb->IsSensor();
    r.a = colliderOf(fa);
    r.b = colliderOf(fb);
    r.velocityOfBOverA = fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity();
    if (moment != Moment::Exit && !r.trigger) {
        b2WorldManifold wm;
        contact.GetWorldManifold(&wm);
        r.normal = wm.normal;
        r.pointCount = contact.GetManifold()->pointCount;
        std::copy(wm.points, wm.points + r.pointCount, r.points);
    }
    return r;
}

// True while Box2D holds a contact between the two colliders (touching or only close).
bool haveContact(const Collider2D& a, const Collider2D& b) {
    for (b2Fixture* f : a.fixtures())
        for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next) {
            b2Fixture* fa = e->contact->GetFixtureA();
            b2Fixture* fb = e->contact->GetFixtureB();
            if ((fa == f && colliderOf(fb) == &b) || (fb == f && colliderOf(fa) == &b)) return true;
        }
    return false;
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactFilter, b2ContactListener, b2DestructionListener {
    b2World world{b2Vec2(0.f, -9.81f)};
    b2Body* ground = nullptr;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    // Every collider that may name this world in its knownTo, built now or not.
    std::unordered_set<Collider2D*> acquainted;
    // Only told when the world goes, in no order; a scene of jellies removes thousands at once.
    std::unordered_set<SpringJoint2D*> joints;
    std::vector<SpringJoint2D*> pendingJoints;
    // Kept in a list, not a set, so the forces on a body add up in the same order every run.
    std::vector<SpringJoint2D*> forceSprings;
    // Which force springs carry a slack link is worked out again before the next step.
    bool linksChanged = false;
    std::unordered_map<const b2Body*, std::size_t> groupOf;
    std::vector<std::size_t> groups;
    // Bodies joined by a force spring without its link that must not collide, each pair
    // ordered by address and the list sorted: the link would have kept them apart.
    std::vector<std::pair<const b2Body*, const b2Body*>> keptApart;
    std::vector<Rigidbody2D*> holdingForce;  // bodies with a continuous force for this step
    std::vector<StepForce*> stepForces;
    bool pushingSubStep = false;
    // Each collider's ignored partners, sorted: a jelly's points ignore each other pair by pair,
    // and a hash set made a node per pair and grew its table again and again.
    using Partners = std::vector<const Collider2D*>;
    std::unordered_map<const Collider2D*, Partners> ignored;
    static Partners::iterator partnerAt(Partners& p, const Collider2D* c) {
        return std::lower_bound(p.begin(), p.end(), c, std::less<>());
    }
    static void addPartner(Partners& p, const Collider2D* c) {
        auto at = partnerAt(p, c);
        if (at == p.end() || *at != c) p.insert(at, c);
    }
    static void dropPartner(Partners& p, const Collider2D* c) {
        auto at = partnerAt(p, c);
        if (at != p.end() && *at == c) p.erase(at);
    }
    std::vector<RecordedContact> recorded;
    std::vector<RecordedContact> delivering;
    // Reused from step to step, so a steady step allocates nothing for them.
    std::vector<RecordedContact> batch;
    std::vector<std::tuple<int, std::size_t, Rigidbody2D*>> depthOrder;
    bool bodiesChanged = true;
    std::uint64_t orderedAt = 0;  // the hierarchy version depthOrder was made at
    std::vector<char> shown;
    std::vector<Collider2D*> colliderVisits;
    // The message being delivered per nesting level (a handler may send messages of its own),
    // kept for its contact list's storage; a deque, so a deeper level leaves the others in place.
    std::deque<Collision2D> messages;
    std::size_t depth = 0;
    // overlapPointFirst's hits, asked on every touch of a pull.
    std::vector<Collider2D*> pointHits;
    // Box2D contacts per collider pair: a polygon split in triangles, or a shape rebuilt while
    // touching (a pulsing trigger), meets its partner through several of them. Sorted lists,
    // not a map and a set, so contacts beginning and ending allocate nothing once they have grown.
    using Pair = std::pair<const Collider2D*, const Collider2D*>;
    std::vector<std::pair<Pair, int>> touching;
    std::vector<const b2Contact*> begunThisStep;
    // The stays of one batch by pair and place, to keep one per pair.
    std::vector<std::pair<Pair, std::size_t>> stays;
    std::vector<char> dropped;
    bool stepping = false;
    bool reshaping = false;

    Impl() {
        touching.reserve(1024);
        holdingForce.reserve(64);
        begunThisStep.reserve(256);
        b2BodyDef def;
        ground = world.CreateBody(&def);
        world.SetContactFilter(this);
        world.SetContactListener(this);
        world.SetDestructionListener(this);
    }

    bool ignoring(const Collider2D* a, const Collider2D* b) const {
        auto it = ignored.find(a);
        return it != ignored.end() && std::binary_search(it->second.begin(), it->second.end(), b, std::less<>());
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return b2ContactFilter::ShouldCollide(a, b) && !ignoring(colliderOf(a), colliderOf(b)) &&
               !apart(a->GetBody(), b->GetBody());
    }
    static std::pair<const b2Body*, const b2Body*> bodyPair(const b2Body* a, const b2Body* b) {
        return std::less<>()(a, b) ? std::pair{a, b} : std::pair{b, a};
    }
    bool apart(const b2Body* a, const b2Body* b) const {
        return !keptApart.empty() && std::binary_search(keptApart.begin(), keptApart.end(), bodyPair(a, b));
    }

    std::size_t group(const b2Body* b) {
        auto [at, made] = groupOf.try_emplace(b, groups.size());
        if (made) groups.push_back(groups.size());
        std::size_t g = at->second;
        while (groups[g] != g) g = groups[g] = groups[groups[g]];
        return g;
    }

    // A slack link per force spring made every jelly's island hold twice the joints it needs
    // (a point is sprung to the centre and to its neighbour), and Box2D's solver works through
    // each joint, slack or not, on every iteration of every sub-step: half its time. A
    // spring gets a link only when no other link joins its bodies yet, so the groups that sleep
    // and wake together are the same. Links already made are kept first (taking one away wakes
    // its bodies: a jelly at rest must not wake because another one went). The bodies of a
    // spring without a link still may not collide where the link kept them from it.
    void relink() {
        linksChanged = false;
        groupOf.clear();
        groups.clear();
        keptApart.clear();
        for (bool keeping : {true, false})
            for (SpringJoint2D* j : forceSprings) {
                if (j->linked() != keeping) continue;
                const std::size_t ga = group(j->pushedA()), gb = group(j->pushedB());
                const bool needed = ga != gb;
                if (needed) groups[ga] = gb;
                if (!needed && !j->enableCollision()) {
                    keptApart.push_back(bodyPair(j->pushedA(), j->pushedB()));
                    // A link taken away has its contacts looked at again by Box2D itself.
                    if (!keeping) flagContactsBetween(j->pushedA(), j->pushedB());
                }
                j->setLinked(needed);
            }
        std::sort(keptApart.begin(), keptApart.end());
    }

    // Contacts the two bodies already have are looked at again by the filter.
    static void flagContactsBetween(b2Body* a, b2Body* b) {
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
            if (e->other == a) {
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
                return;
            }
    }
    // Box2D is locked inside these: only record.
    void BeginContact(b2Contact* contact) override {
        if (stepping) begunThisStep.push_back(contact);
        recorded.push_back(record(*contact, Moment::Enter));
    }
    void EndContact(b2Contact* contact) override {
        recorded.push_back(record(*contact, Moment::Exit));
        recorded.back().reshape = reshaping;
        // A sleeping body would not meet the rebuilt shape until something woke it.
        if (reshaping)
            for (b2Body* body : {contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody()})
                if (body->GetType() != b2_staticBody) body->SetAwake(true);
    }
    void SayGoodbye(b2Joint* joint) override {
        if (auto* spring = reinterpret_cast<SpringJoint2D*>(joint->GetUserData().pointer)) spring->jointGone();
    }
    void SayGoodbye(b2Fixture*) override {}

    void recordStays() {
        std::sort(begunThisStep.begin(), begunThisStep.end());
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() && c->IsEnabled() && !std::binary_search(begunThisStep.begin(), begunThisStep.end(), c))
                recorded.push_back(record(*c, Moment::Stay));
        begunThisStep.clear();
    }

    // Parents before children: a parent's pose moves its children's transforms.
    // Equal depths keep their registration order (the index breaks ties, as a stable sort would).
    // Poses are written three times a frame and bodies seldom change parents, so the order is
    // made again only when a body has come or gone or some transform has changed its parent.
    // `write` gets each body with its place in the body list.
    template <class Write>
    void inDepthOrder(Write write) {
        if (bodiesChanged || orderedAt != transformHierarchyVersion()) {
            depthOrder.clear();
            for (std::size_t i = 0; i < bodies.size(); ++i) depthOrder.emplace_back(depthOf(bodies[i]->transform()), i, bodies[i]);
            std::sort(depthOrder.begin(), depthOrder.end(), [](auto& x, auto& y) {
                return std::get<0>(x) != std::get<0>(y) ? std::get<0>(x) < std::get<0>(y) : std::get<1>(x) < std::get<1>(y);
            });
            bodiesChanged = false;
            orderedAt = transformHierarchyVersion();
        }
        for (auto& entry : depthOrder) write(*std::get<2>(entry), std::get<1>(entry));
    }

    void writePoses() {
        inDepthOrder([](Rigidbody2D& rb, std::size_t) { rb.syncToTransform(); });
    }

    // Sends one side of a contact: `self` is the receiver's collider.
    void deliver(const RecordedContact& r, Collider2D& self, Collider2D& other, bool selfIsA) {
        ContactPhase phase = phaseOf(r.moment, r.trigger);
        GameObject* targets[2] = {&self.gameObject(), nullptr};
        if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
        for (GameObject* target : targets) {
            if (!target || !hasReceiver(*target, phase)) continue;
            if (r.trigger) {
                target->sendTriggerMessage(phase, other);
                continue;
            }
            if (messages.size() <= depth) messages.emplace_back();
            Collision2D& collision = messages[depth];
            collision.contacts.clear();
            collision.gameObject = &other.gameObject();
            collision.collider = &other;
            collision.otherCollider = &self;
            collision.rigidbody = other.attachedRigidbody();
            Vec2 rel = fromB2(r.velocityOfBOverA);
            collision.relativeVelocity = selfIsA ? rel : -rel;
            Vec2 normal = fromB2(r.normal);
            for (int i = 0; i < r.pointCount; ++i) collision.contacts.push_back({fromB2(r.points[i]), selfIsA ? -normal : normal});
            ++depth;
            target->sendContactMessage(phase, collision);
            --depth;
        }
    }

    static std::pair<const Collider2D*, const Collider2D*> pairOf(const RecordedContact& r) {
        return r.a < r.b ? std::pair<const Collider2D*, const Collider2D*>{r.a, r.b}
                         : std::pair<const Collider2D*, const Collider2D*>{r.b, r.a};
    }

    // Messages go by collider pair, as the game sees colliders, not Box2D's fixtures: a pair
    // enters when its first contact begins, leaves when its last one ends and stays once a
    // step. A shape rebuilt in place ends and begins again within one batch: that is a stay,
    // so a pulsing trigger is entered once.
    void coalesce(const std::vector<RecordedContact>& batch, std::vector<RecordedContact>& out) {
        out.clear();
        std::map<Pair, std::size_t> exitAt;  // only while shapes are rebuilt
        for (const RecordedContact& r : batch) {
            if (!r.a || !r.b) continue;
            auto key = pairOf(r);
            switch (r.moment) {
                case Moment::Enter: {
                    auto it = std::lower_bound(touching.begin(), touching.end(), key,
                                               [](const auto& entry, const Pair& k) { return entry.first < k; });
                    if (it == touching.end() || it->first != key) it = touching.insert(it, {key, 0});
                    if (it->second++ > 0) break;
                    if (auto at = exitAt.find(key); at != exitAt.end()) {
                        out[at->second] = r;
                        out[at->second].moment = Moment::Stay;
                        exitAt.erase(at);
                        break;
                    }
                    out.push_back(r);
                    break;
                }
                case Moment::Exit: {
                    auto it = std::lower_bound(touching.begin(), touching.end(), key,
                                               [](const auto& entry, const Pair& k) { return entry.first < k; });
                    if (it == touching.end() || it->first != key || --it->second > 0) break;
                    touching.erase(it);
                    if (r.reshape) exitAt[key] = out.size();
                    out.push_back(r);
                    break;
                }
                case Moment::Stay:
                    out.push_back(r);
                    break;
            }
        }
        keepFirstStayPerPair(out);
    }

    // A pair stays once a step: the first of its stays goes (a shape rebuilt in place makes its
    // stay where its exit was, before every stay Box2D reports after the step).
    void keepFirstStayPerPair(std::vector<RecordedContact>& out) {
        stays.clear();
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i].moment == Moment::Stay) stays.emplace_back(pairOf(out[i]), i);
        std::sort(stays.begin(), stays.end());
        dropped.assign(out.size(), 0);
        for (std::size_t k = 1; k < stays.size(); ++k)
            if (stays[k].first == stays[k - 1].first) dropped[stays[k].second] = 1;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (!dropped[i]) out[kept++] = out[i];
        out.resize(kept);
    }

    void dispatch() {
        // Handlers may record more (a destroyed fixture ends its contacts): those wait for the next step.
        batch.swap(recorded);
        recorded.clear();
        coalesce(batch, delivering);
        for (std::size_t i = 0; i < delivering.size(); ++i) {
            if (delivering[i].a && delivering[i].b) deliver(delivering[i], *delivering[i].a, *delivering[i].b, true);
            // Read again: the first side's handlers may have destroyed either collider.
            if (delivering[i].a && delivering[i].b) deliver(delivering[i], *delivering[i].b, *delivering[i].a, false);
        }
        delivering.clear();
    }

    void scrub(std::vector<RecordedContact>& records, const Collider2D* c) {
        for (RecordedContact& r : records)
            if (r.a == c || r.b == c) r.a = r.b = nullptr;
    }

    void retryJoints() {
        if (pendingJoints.empty()) return;
        std::vector<SpringJoint2D*> waiting = std::move(pendingJoints);
        pendingJoints.clear();
        for (SpringJoint2D* j : waiting)
            if (!j->tryCreate() && std::find(pendingJoints.begin(), pendingJoints.end(), j) == pendingJoints.end())
                pendingJoints.push_back(j);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // The components may outlive the world; they must not reach into it afterwards.
    for (Rigidbody2D* rb : impl_->bodies) rb->forgetWorld();
    for (Collider2D* c : impl_->acquainted) c->forgetWorld();
    for (SpringJoint2D* j : impl_->joints) j->forgetWorld();
    Engine::withdrawFromCurrent(this);
}

void PhysicsWorld::install(Engine& engine) {
    engine.addSubsystem(this);
    engine.provide<PhysicsWorld>(this);
}

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) { impl_->world.SetGravity(toB2(g)); }

void PhysicsWorld::syncTransforms() {
    impl_->retryJoints();
    for (Rigidbody2D* rb : impl_->bodies) rb->syncFromTransform();
    // A rebuild re-registers only that collider, so a copy visits each one once.
    std::vector<Collider2D*>& colliders = impl_->colliderVisits;
    colliders = impl_->colliders;
    for (Collider2D* c : colliders) c->syncFromTransform();
}

void PhysicsWorld::beginFixedSteps() {
    // Asked of every body before any is written back: a parent put back moves its children's
    // transforms, which must not read as moved by code. A body code has moved keeps the move,
    // and the next step teleports it there.
    std::vector<char>& shown = impl_->shown;  // by place in the body list
    shown.clear();
    bool any = false;
    for (Rigidbody2D* rb : impl_->bodies) {
        shown.push_back(rb->showsDrawnPose());
        any = any || shown.back();
    }
    if (!any) return;
    impl_->inDepthOrder([&shown](Rigidbody2D& rb, std::size_t index) {
        if (shown[index]) rb.restoreSimulatedPose();
    });
}

void PhysicsWorld::endFixedSteps(float fraction) {
    // A body whose transform code moved since the last write (a contact handler putting the
    // jelly back at the start, a spawn placed in an update) is teleported first, so its drawn
    // pose is the new place. Blending from the body as the last step left it would write the
    // old place over the move, and the move would be lost: the body stays where it was while
    // anything built at the new place (a rebuilt jelly's points) is pulled back towards it.
    // Asked of every body before any drawn pose is written, as a parent's drawn pose moves
    // its children's transforms.
    for (Rigidbody2D* rb : impl_->bodies) rb->syncFromTransform();
    impl_->inDepthOrder([fraction](Rigidbody2D& rb, std::size_t) { rb.writeDrawnPose(fraction); });
}

void PhysicsWorld::fixedStep(float seconds) {
    syncTransforms();
    if (impl_->linksChanged) impl_->relink();
    for (Rigidbody2D* rb : impl_->bodies) rb->recordStepStart();
    const int subSteps = impl_->forceSprings.empty() && impl_->stepForces.empty() ? 1 : kForceSpringSubsteps;
    impl_->stepping = true;
    for (int subStep = 0; subStep < subSteps; ++subStep) {
        for (Rigidbody2D* rb : impl_->holdingForce) rb->applyHeldForce();
        for (SpringJoint2D* j : impl_->forceSprings) j->applyForce();
        const float h = seconds / static_cast<float>(subSteps);
        impl_->pushingSubStep = true;
        for (StepForce* f : impl_->stepForces) f->push(h);
        impl_->pushingSubStep = false;
        if (subSteps > 1) impl_->world.Step(h, kSubStepVelocityIterations, kSubStepPositionIterations);
        else impl_->world.Step(h, kVelocityIterations, kPositionIterations);
    }
    impl_->stepping = false;
    for (Rigidbody2D* rb : impl_->holdingForce) rb->dropHeldForce();
    impl_->holdingForce.clear();
    impl_->recordStays();
    impl_->writePoses();
    impl_->dispatch();
}

void PhysicsWorld::sceneUnloading() {
    // The leaving scene's contacts would only reach objects that are about to go.
    impl_->recorded.clear();
    impl_->begunThisStep.clear();
    impl_->touching.clear();
}

void PhysicsWorld::ignoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    if (ignore) {
        Impl::addPartner(impl_->ignored[&a], &b);
        Impl::addPartner(impl_->ignored[&b], &a);
        acquaint(a);
        acquaint(b);
    } else {
        if (auto it = impl_->ignored.find(&a); it != impl_->ignored.end()) Impl::dropPartner(it->second, &b);
        if (auto it = impl_->ignored.find(&b); it != impl_->ignored.end()) Impl::dropPartner(it->second, &a);
    }
    // Box2D asks the filter only when a pair first meets, so a pair it already holds must be
    // looked at again. Refiltering queues both shapes for another broad-phase search, so a
    // pair not yet met is left to the filter: ignoring every pair among n overlapping bodies
    // would otherwise queue n² searches that each find n neighbours.
    if (ignore && !haveContact(a, b)) return;
    for (b2Fixture* f : a.fixtures()) f->Refilter();
    for (b2Fixture* f : b.fixtures()) f->Refilter();
}

void PhysicsWorld::ignoreCollisions(const std::vector<Collider2D*>& group) {
    // Each member's list takes the whole group at once instead of growing pair by pair.
    for (Collider2D* c : group)
        if (c) impl_->ignored[c].reserve(impl_->ignored[c].size() + group.size());
    for (std::size_t i = 0; i < group.size(); ++i)
        for (std::size_t j = i; j < group.size(); ++j)
            if (group[i] && group[j]) ignoreCollision(*group[i], *group[j], true);
}

bool PhysicsWorld::isIgnoringCollision(const Collider2D& a, const Collider2D& b) const { return impl_->ignoring(&a, &b); }

std::vector<Collider2D*> PhysicsWorld::overlapPoint(Vec2 point) {
    std::vector<Collider2D*> found;
    overlapPoint(point, found);
    return found;
}

Collider2D* PhysicsWorld::overlapPointFirst(Vec2 point) {
    overlapPoint(point, impl_->pointHits);
    return impl_->pointHits.empty() ? nullptr : impl_->pointHits.front();
}

void PhysicsWorld::overlapPoint(Vec2 point, std::vector<Collider2D*>& found) {
    found.clear();
    if (!finite(point)) return;
    syncTransforms();
    struct Query final : b2QueryCallback {
        b2Vec2 p;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = colliderOf(f);
            if (c && f->TestPoint(p) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return true;
        }
    } query;
    query.p = toB2(point);
    query.out = &found;
    b2AABB box;
    box.lowerBound = query.p - b2Vec2(0.001f, 0.001f);
    box.upperBound = query.p + b2Vec2(0.001f, 0.001f);
    impl_->world.QueryAABB(&query, box);
}

b2World& PhysicsWorld::world() { return impl_->world; }
b2Body& PhysicsWorld::groundBody() { return *impl_->ground; }

void PhysicsWorld::addBody(Rigidbody2D* rb) {
    impl_->bodies.push_back(rb);
    impl_->bodiesChanged = true;
    impl_->retryJoints();
}
void PhysicsWorld::setReshaping(bool on) { impl_->reshaping = on; }
void PhysicsWorld::removeBody(Rigidbody2D* rb) {
    // Box2D has told the springs whose links went with the body; those without a link hear it
    // here. Taken from the end, as each leaves the list and the last takes its place.
    auto& springs = impl_->forceSprings;
    for (std::size_t i = springs.size(); i-- > 0;)
        if (i < springs.size() && (springs[i]->pushedA() == rb->body() || springs[i]->pushedB() == rb->body())) springs[i]->bodyGone();
    std::erase(impl_->bodies, rb);
    std::erase(impl_->holdingForce, rb);
    impl_->bodiesChanged = true;
}
void PhysicsWorld::addCollider(Collider2D* c) {
    impl_->colliders.push_back(c);
    acquaint(*c);
}

void PhysicsWorld::acquaint(Collider2D& c) {
    impl_->acquainted.insert(&c);
    c.setKnownTo(this);
}
void PhysicsWorld::removeCollider(Collider2D* c) { std::erase(impl_->colliders, c); }

void PhysicsWorld::forgetCollider(Collider2D* c) {
    impl_->scrub(impl_->recorded, c);
    impl_->scrub(impl_->delivering, c);
    std::erase_if(impl_->touching, [c](auto& entry) { return entry.first.first == c || entry.first.second == c; });
    impl_->acquainted.erase(c);
    auto it = impl_->ignored.find(c);
    if (it == impl_->ignored.end()) return;
    for (const Collider2D* partner : it->second)
        if (partner != c) Impl::dropPartner(impl_->ignored[partner], c);
    impl_->ignored.erase(c);
}

void PhysicsWorld::addJoint(SpringJoint2D* j) { impl_->joints.insert(j); }
void PhysicsWorld::removeJoint(SpringJoint2D* j) {
    impl_->joints.erase(j);
    std::erase(impl_->pendingJoints, j);
}
void PhysicsWorld::addStepForce(StepForce* f) {
    if (std::find(impl_->stepForces.begin(), impl_->stepForces.end(), f) == impl_->stepForces.end())
        impl_->stepForces.push_back(f);
}
void PhysicsWorld::removeStepForce(StepForce* f) { std::erase(impl_->stepForces, f); }
bool PhysicsWorld::pushingSubStep() const { return impl_->pushingSubStep; }

void PhysicsWorld::holdForce(Rigidbody2D* rb) { impl_->holdingForce.push_back(rb); }

void PhysicsWorld::addForceSpring(SpringJoint2D* j) {
    j->setForceIndex(impl_->forceSprings.size());
    impl_->forceSprings.push_back(j);
    impl_->linksChanged = true;
}

void PhysicsWorld::removeForceSpring(SpringJoint2D* j) {
    // The last takes its place: a scene of jellies drops thousands at once.
    auto& list = impl_->forceSprings;
    const size_t at = j->forceIndex();
    if (at >= list.size() || list[at] != j) return;
    list[at] = list.back();
    list[at]->setForceIndex(at);
    list.pop_back();
    impl_->linksChanged = true;
}

void PhysicsWorld::jointPending(SpringJoint2D* j) {
    if (std::find(impl_->pendingJoints.begin(), impl_->pendingJoints.end(), j) == impl_->pendingJoints.end())
        impl_->pendingJoints.push_back(j);
}

}  // namespace qv
