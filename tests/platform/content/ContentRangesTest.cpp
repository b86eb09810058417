/*
 * Writes content files with values far outside their ranges, loads them as templates and checks
 * that each value is held to the nearest end and logged with its file and field. One table drives
 * both the file that is written and the checks on the loaded object. The last test puts such an
 * object into the physics world and steps it, to show that the ends of the ranges are themselves
 * bearable.
 */
#include "jelly/JellyFixture.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Time.h"
#include "support/TempFolder.h"
#include "world/LevelMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace qv;

namespace {

// One row of the table: what to write, how to read it back and what to expect. The reader returns
// a double so that whole-number and float fields fit the same table.
struct OutOfRange {
    const char* component;  // of the one object of resources/Wild.json
    const char* field;
    const char* json;       // the value the file holds
    std::function<double(const GameObject&)> read;
    double expected;
    const char* logged;     // the end of the log line, after "<file>: <entry>: "
};

// The component must be on the object, as the pointer is not checked; the test below puts each
// type named in the table on its one object.
template <class T>
const T& of(const GameObject& o) {
    return *o.getComponent<T>();
}

// Values that gave NaN poses or start-ups of minutes, each replaced by its range's nearest end.
const OutOfRange kCases[] = {
    {"Rigidbody2D", "mass", "1e39", [](const GameObject& o) { return of<Rigidbody2D>(o).mass(); }, 20,
     "mass: infinity is outside 0.5 to 20; using 20"},
    {"Rigidbody2D", "gravityScale", "-1e39", [](const GameObject& o) { return of<Rigidbody2D>(o).gravityScale(); }, -5,
     "gravityScale: -infinity is outside -5 to 5; using -5"},
    {"CircleCollider2D", "radius", "0", [](const GameObject& o) { return of<CircleCollider2D>(o).radius(); }, 0.001,
     "radius: 0 is outside 0.001 to 8; using 0.001"},
    {"JellyObject", "springFrequency", "1e30", [](const GameObject& o) { return of<JellyObject>(o).springFrequency; }, 30,
     "springFrequency: 1e+30 is outside 0 to 30; using 30"},
    {"JellyObject", "springDampingRatio", "5e20", [](const GameObject& o) { return of<JellyObject>(o).springDampingRatio; },
     100, "springDampingRatio: 5e+20 is outside 0 to 100; using 100"},
    {"JellyObject", "referencePointsCount", "100000",
     [](const GameObject& o) { return of<JellyObject>(o).referencePointsCount; }, 32,
     "referencePointsCount: 100000 is outside 0 to 32; using 32"},
    {"JellyObject", "referencePointRadius", "1000",
     [](const GameObject& o) { return of<JellyObject>(o).referencePointRadius; }, 0.5,
     "referencePointRadius: 1000 is outside 0.001 to 0.5; using 0.5"},
    {"JellyObject", "width", "2147483647", [](const GameObject& o) { return of<JellyObject>(o).width; }, 24,
     "width: 2147483647 is outside 0 to 24; using 24"},
    {"LevelMaker", "levelItemCnt", "2147483647", [](const GameObject& o) { return of<LevelMaker>(o).levelItemCnt; }, 200,
     "levelItemCnt: 2147483647 is outside 0 to 200; using 200"},
    {"ParticleSystem", "maxParticles", "-7", [](const GameObject& o) { return of<ParticleSystem>(o).main.maxParticles; }, 0,
     "maxParticles: -7 is outside 0 to 10000; using 0"},
};

class ContentRangesTest : public JellyFixture {
protected:
    ContentRangesTest() {
        // The folder object already exists, as members are built before this body runs, but the
        // directory has to be made before write can put a file in it.
        std::filesystem::create_directories(root / "resources");
        engine().provide<qv::ResourceFolder>(&folder);
    }
    void write(const std::string& name, const std::string& text) { writeFile(root / "resources" / name, text); }

    // Must stay declared before the folder, which takes its path from it while being built.
    TempFolder root;
    ResourceFolder folder{root.path().string()};
};

TEST_F(ContentRangesTest, ValuesOutsideTheirRangeAreLoggedWithFileAndFieldAndHeldToIt) {
    // One object with every component of the table; the particle system's fields sit in a module.
    std::string components;
    // MeshFilter and MeshRenderer have no rows in the table and are written with empty fields;
    // they are there for the jelly.
    for (const char* type : {"Rigidbody2D", "CircleCollider2D", "MeshFilter", "MeshRenderer", "JellyObject", "LevelMaker",
                             "ParticleSystem"}) {
        std::string fields;
        // Joins the rows of this type into one JSON object body, with a comma before all but the
        // first: Rigidbody2D gets "mass": 1e39, "gravityScale": -1e39.
        for (const OutOfRange& c : kCases)
            if (std::string(c.component) == type) fields += std::string(fields.empty() ? "" : ", ") + "\"" + c.field + "\": " + c.json;
        if (std::string(type) == "ParticleSystem") fields = "\"main\": {" + fields + "}";
        components += std::string(components.empty() ? "" : ", ") + "{\"type\": \"" + type + "\", \"fields\": {" + fields + "}}";
    }
    // The x scale of 1e9 is beyond both ranges checked at the end of this test.
    write("Wild.json", "{\"objects\": [{\"id\": 1, \"name\": \"Wild\", \"scale\": [1e9, 1, 1], \"components\": [" +
                           components + "]}]}");

    const GameObject* wild = folder.loadTemplate("Wild");
    ASSERT_NE(wild, nullptr) << log().text();
    for (const OutOfRange& c : kCases) {
        SCOPED_TRACE(c.field);
        // Both sides are cast to float because most fields are floats: 0.001 read back from one is
        // not equal to the double 0.001.
        EXPECT_FLOAT_EQ(static_cast<float>(c.read(*wild)), static_cast<float>(c.expected));
        EXPECT_TRUE(log().contains("[content] resources/Wild.json: ")) << log().text();
        // The path in the log follows the nesting in the file, so the particle system's line has
        // main between fields and the field's name.
        EXPECT_TRUE(log().contains(std::string(".fields.") + c.logged) || log().contains(std::string(".fields.main.") + c.logged))
            << log().text();
    }
    // Every object's scale is held to the common range, and a jelly's to its own.
    EXPECT_FLOAT_EQ(wild->transform().localScale().x, 1.5f);
    // The two ranges are applied one after the other, and each logs its own line: 1e9 is first
    // held to 100, and that 100 is then held to 1.5.
    EXPECT_TRUE(log().contains("objects[0].scale.x: 1e+09 is outside -100 to 100; using 100")) << log().text();
    EXPECT_TRUE(log().contains("objects[0].scale.x: 100 is outside 0.01 to 1.5; using 1.5")) << log().text();
}

// The background is scaled 34 times; a jelly twice its size already presses into its
// neighbours on the players screen, at tenths of a second a frame. Each object's scale is
// held to the range of what it carries.
TEST_F(ContentRangesTest, AJellysObjectIsHeldToItsOwnScaleRange) {
    // The jelly's x passes through both ranges, from 1000 to 100 to 1.5. Its y of 0.001 is within
    // the common range and is only raised to 0.01 by the jelly's own, while z stays 1.
    write("Wide.json", R"({"objects": [
        {"id": 1, "name": "Background", "scale": [34, 15, 1], "components": [{"type": "MeshRenderer"}]},
        {"id": 2, "parent": 1, "name": "Jelly", "scale": [1000, 0.001, 1], "components": [
            {"type": "Rigidbody2D"}, {"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "JellyObject"}]}]})");
    const GameObject* wide = folder.loadTemplate("Wide");
    ASSERT_NE(wide, nullptr) << log().text();
    EXPECT_FLOAT_EQ(wide->transform().localScale().x, 34.f);
    EXPECT_FLOAT_EQ(wide->transform().localScale().y, 15.f);
    // The jelly names object 1 as its parent, so it is found as the background's child.
    const Vec3 jelly = wide->transform().children().front()->localScale();
    EXPECT_FLOAT_EQ(jelly.x, 1.5f);
    EXPECT_FLOAT_EQ(jelly.y, 0.01f);
    EXPECT_FLOAT_EQ(jelly.z, 1.f);
    EXPECT_TRUE(log().contains("[content] resources/Wide.json: objects[1].scale.x: 100 is outside 0.01 to 1.5; using 1.5"))
        << log().text();
    EXPECT_TRUE(log().contains("objects[1].scale.y: 0.001 is outside 0.01 to 1.5; using 0.01")) << log().text();
    // The background carries no jelly, so its 34 and 15 must pass without a log line; a jelly's
    // range applied to the parent as well would show up here.
    EXPECT_FALSE(log().contains("objects[0].scale")) << log().text();
}

// The far ends of the ranges still give a body the physics can carry: a jelly with the most
// points, the heaviest centre, the strongest springs and the liveliest bounce stays finite.
TEST_F(ContentRangesTest, AJellyAtTheEndsOfEveryRangeStaysFinite) {
    // The material has to be on disk before the template is loaded, since its bounciness is
    // already expected in the log right after the load.
    write("Bouncy.physicsmaterial.json", R"({"friction": 1000, "bounciness": 1e9})");
    write("Wild.json", R"({"objects": [{"id": 1, "name": "Wild", "components": [
        {"type": "Rigidbody2D", "fields": {"mass": 1e39, "gravityScale": 1e39}},
        {"type": "CircleCollider2D", "fields": {"radius": 0.5, "isTrigger": true}},
        {"type": "MeshFilter"}, {"type": "MeshRenderer"},
        {"type": "JellyObject", "fields": {"referencePointsCount": 100000, "springFrequency": 1e30,
                                           "springDampingRatio": 1e30, "referencePointRadius": 0.1,
                                           "PhysMaterial": {"asset": "Bouncy"}}}]}]})");
    const GameObject* wild = folder.loadTemplate("Wild");
    ASSERT_NE(wild, nullptr) << log().text();
    EXPECT_TRUE(log().contains("bounciness: 1e+09 is outside 0 to 1.5; using 1.5")) << log().text();
    GameObject* floor = GameObject::create("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, 3 below the jelly's start.
    // The width of 400 leaves room for wild sideways bounces.
    floor->transform().setPosition({0.f, -0.5f});
    floor->addComponent<BoxCollider2D>()->setSize({400.f, 1.f});
    JellyObject* jelly = instantiate(*wild, Vec3{0.f, 3.f, 0.f})->getComponent<JellyObject>();
    step(1);
    // The 100000 points asked for are held to 32, and the ring is expected to be complete after a
    // single step.
    ASSERT_EQ(jelly->points().size(), 32u);
    for (int s = 0; s < 300; ++s) {
        // Each frame lasts one fixed step, and the points are looked at after every one, so a
        // failure names the step at which a position first stopped being finite.
        engine().frame(Time::fixedDeltaTime());
        for (const auto& p : jelly->points()) {
            const Vec2 at = p->getComponent<Rigidbody2D>()->position();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << "step " << s;
        }
    }
}

}  // namespace
