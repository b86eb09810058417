/*
 * Loads whole scene files and checks the objects, references and log lines that come out. Most
 * tests go through load() of the fixture, which requests a scene from SceneManager and carries the
 * request out at once, and then look objects up by name. The error cases load a good scene first,
 * so that a failed load has something to leave in place. The last test bypasses the files on disk:
 * it changes a parsed scene at random and hands it straight to ObjectFileLoader, both as a
 * template and as a scene.
 */
#include "ContentFixture.h"

#include "platform/content/JsonFile.h"
#include "platform/content/ObjectFileLoader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <random>

using namespace qv;

namespace {

class SceneFileTest : public ContentTest {};

TEST_F(SceneFileTest, FillsEveryKindOfFieldAndTheObjectHeader) {
    ASSERT_TRUE(load("Alpha"));
    EXPECT_EQ(contentLines(), 0) << log().text();

    GameObject* hero = find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->tag(), "Player");
    EXPECT_EQ(hero->layer(), 3);
    EXPECT_EQ(hero->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(hero->transform().localRotation(), 45.f);
    EXPECT_EQ(hero->transform().localScale(), Vec3(2, 2, 1));

    Probe* p = hero->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->v2, Vec2(1, 2));
    EXPECT_EQ(p->v3, Vec3(4, 5, 0));
    EXPECT_EQ(p->tint, Color::bytes(255, 128, 0, 64));
    EXPECT_EQ(p->mode, ProbeMode::Jump);
    ASSERT_EQ(p->spots.size(), 2u);
    EXPECT_EQ(p->spots[0].at, Vec2(1, 1));
    EXPECT_FLOAT_EQ(p->spots[0].weight, 0.5f);
    EXPECT_FLOAT_EQ(p->spots[1].weight, 1.f);  // the record's default
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));

    // References inside the file, to an inactive object and to components.
    GameObject* sidekick = hero->transform().find("Sidekick") ? &hero->transform().find("Sidekick")->gameObject() : nullptr;
    ASSERT_NE(sidekick, nullptr);
    EXPECT_EQ(sidekick->transform().localPosition(), Vec3(1, 0, 0));
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->name(), "Goal");
    EXPECT_FALSE(p->target->activeSelf());
    EXPECT_EQ(p->peer.get(), sidekick->getComponent<Probe>());
    EXPECT_EQ(p->body.get(), sidekick->getComponent<Probe>());  // {"ref": id} picks the fitting component
    EXPECT_FALSE(sidekick->getComponent<Probe>()->enabled());
    EXPECT_EQ(sidekick->getComponent<Probe>()->tint, Color(0.f, 0.5f, 1.f, 1.f));

    // Assets: a template and a loaded file.
    EXPECT_EQ(p->spawn.get(), folder.loadTemplate("Spawner"));
    // The reference keeps the path it was loaded by, next to the pointer to the template.
    EXPECT_EQ(p->spawn.path(), "Spawner");
    ASSERT_TRUE(p->blob);
    EXPECT_EQ(p->blob->text, "hello from resources");
}

TEST_F(SceneFileTest, ComponentsWakeInFileOrderWithTheirReferencesSet) {
    ASSERT_TRUE(load("Alpha"));
    // Goal is inactive, so only the active objects wake; Hero's reference to Goal (later in
    // the file) is already there when Hero wakes.
    EXPECT_EQ(Probe::awakened(), (std::vector<std::string>{"Hero", "Sidekick"}));
    // Probe notes in awake whether its target was set. Looking at target here would not do, as it
    // could have been filled in after waking.
    EXPECT_TRUE(find("Hero")->getComponent<Probe>()->targetSetAtAwake);
    std::vector<std::string> order;
    for (auto& o : SceneManager::activeScene().objects()) order.push_back(o->name());
    // The scene's list is flat and in file order: Sidekick stands in it although it is a child of
    // Hero, and so does the inactive Goal.
    EXPECT_EQ(order, (std::vector<std::string>{"Hero", "Sidekick", "Goal"}));
}

struct ErrorCase {
    const char* scene;
    const char* line;  // the expected error line
    bool loads;        // the rest of the file is loaded
};
// Names the case by its scene in a failure message, in place of the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.scene; }

class SceneFileErrors : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneFileErrors, OneLineNamingFileAndEntryAndTheRestLoads) {
    const ErrorCase& c = GetParam();
    // Beta is loaded first so that a failed load can be seen to leave it alone, and a good one to
    // replace it.
    ASSERT_TRUE(load("Beta"));
    EXPECT_EQ(load(c.scene), c.loads);

    // The count covers both loads, so Beta itself must load without a content line.
    EXPECT_EQ(contentLines(), 1) << log().text();
    EXPECT_TRUE(log().contains(c.line)) << log().text();
    if (c.loads) {
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        GameObject* survivor = find("Survivor");
        ASSERT_NE(survivor, nullptr);
        ASSERT_NE(survivor->getComponent<Probe>(), nullptr);
        EXPECT_EQ(survivor->getComponent<Probe>()->count, 1);
        GameObject* other = find("Other");
        ASSERT_NE(other, nullptr);
        ASSERT_NE(other->getComponent<Probe>(), nullptr);
        // The bad entry loses only what could not be read; its object, its Probe and the count
        // beside the bad field are kept.
        EXPECT_EQ(other->getComponent<Probe>()->count, 2);  // the good fields of the bad entry's component
    } else {
        EXPECT_EQ(SceneManager::activeSceneName(), "Beta");
        EXPECT_NE(find("OnlyInBeta"), nullptr);
    }
}

// The two rows with false spoil the document as a whole, so there is nothing to build from. The
// others spoil one entry, and the path in the line leads to it with indexes counted from zero:
// objects[1].components[0] is the first component of the second object.
const ErrorCase kErrorCases[] = {
    {"BadJson", "[content] scenes/BadJson.json: malformed JSON", false},
    {"NotAList", "[content] scenes/NotAList.json: expected {\"objects\": [...]}", false},
    {"UnknownClass", "[content] scenes/UnknownClass.json: objects[1].components[1]: unknown class \"Foo\"", true},
    {"UnknownField", "[content] scenes/UnknownField.json: objects[1].components[0].fields: unknown field \"speeed\"", true},
    {"BadType", "[content] scenes/BadType.json: objects[1].components[0].fields.speed: expected a number, got \"fast\"", true},
    {"BadEnum", "[content] scenes/BadEnum.json: objects[1].components[0].fields.mode: expected one of \"Idle\", \"Run\", \"Jump\", got \"Fly\"", true},
    {"DanglingRef", "[content] scenes/DanglingRef.json: objects[1].components[0].fields.target: no object with id 99", true},
    {"WrongRefType", "[content] scenes/WrongRefType.json: objects[1].components[0].fields.body: object 3 has nothing that fits this field", true},
    {"RefusedAsset", "[content] scenes/RefusedAsset.json: objects[1].components[0].fields.blob: refused path: ../secret", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneFileErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST_F(SceneFileTest, BuildIndicesFollowTheSceneList) {
    // The fixture has installed the catalog, so SceneManager must know the same names in the same
    // order; the build index is the position in that list.
    EXPECT_EQ(SceneManager::sceneList(), catalog.names());
    EXPECT_EQ(catalog.buildIndex("Alpha"), 0);
    EXPECT_EQ(catalog.buildIndex("Beta"), 1);
    EXPECT_EQ(catalog.buildIndex("Nope"), -1);

    // Requesting by index must end at the same scene as requesting by name, and the request is
    // only carried out by the next line.
    SceneManager::loadScene(1);
    ASSERT_TRUE(SceneManager::loadPendingNow());
    EXPECT_EQ(SceneManager::activeSceneName(), "Beta");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    EXPECT_EQ(SceneManager::sceneCount(), static_cast<int>(catalog.names().size()));
    EXPECT_NE(find("OnlyInBeta"), nullptr);
}

TEST_F(SceneFileTest, AMissingSceneIsLoggedAndTheCurrentSceneStays) {
    ASSERT_TRUE(load("Beta"));
    // Listed but without a file, and not listed at all.
    EXPECT_FALSE(catalog.hasScene("Ghost"));
    EXPECT_FALSE(load("Ghost"));
    EXPECT_TRUE(log().contains("[content] scenes/Ghost.json: cannot read the file")) << log().text();
    EXPECT_FALSE(load("Nope"));
    // Two failed requests in a row must leave both the name and the objects of Beta as they were.
    EXPECT_EQ(SceneManager::activeSceneName(), "Beta");
    EXPECT_NE(find("OnlyInBeta"), nullptr);
}

TEST_F(SceneFileTest, RegistryListsAClassFieldsInOrder) {
    std::vector<std::string> names;
    // Name and kind are joined into one string, so that a single matcher checks the names, the
    // kinds and the order.
    for (const FieldInfo& f : registry.fields("Probe")) names.push_back(f.name + ":" + fieldKindName(f.kind));
    EXPECT_THAT(names, ::testing::ElementsAre("flag:boolean", "count:integer", "speed:number", "label:string",
                                              "v2:2D vector", "v3:3D vector", "tint:colour", "mode:enumeration",
                                              "target:reference", "peer:reference", "body:reference", "spots:list",
                                              "numbers:list", "spawn:asset", "blob:asset"));
    EXPECT_TRUE(registry.fields("Nope").empty());
}

// A value of another kind than the file had, from the shapes a content file uses.
nlohmann::json strangeValue(std::mt19937& g) {
    using nlohmann::json;
    // Some of these are well formed but do not fit: 1e300 is too large for a float, and
    // -2147483649 is one below the smallest int. Others have the right shape but may point at the
    // wrong thing, such as a ref to an id the file does not have.
    const json values[] = {nullptr, -3, 2, 1e300, -2147483649LL, "x", true, json::array(), json::array({1, 2}),
                           json::object(), json{{"ref", 1}}, json{{"ref", 9}, {"component", "Probe"}},
                           json{{"asset", "Spawner"}}, json{{"asset", "../secret"}}};
    // The raw generator with a modulo is used because the numbers of mt19937 are fixed by the
    // standard, while those of the library's distributions are not. The same seed thus gives the
    // same picks everywhere.
    return values[g() % std::size(values)];
}

// Replaces one value somewhere inside j.
void mangle(nlohmann::json& j, std::mt19937& g) {
    // A plain value or an empty container has nothing to go down into, so it is replaced on the
    // spot. Otherwise one draw in three stops here, which means that even the whole document can
    // be replaced.
    if ((!j.is_object() && !j.is_array()) || j.empty() || g() % 3 == 0) {
        j = strangeValue(g);
        return;
    }
    auto it = j.begin();
    // JSON iterators refuse to jump within an object, so the iterator is advanced step by step,
    // which works for arrays and objects alike.
    std::advance(it, g() % j.size());
    mangle(*it, g);
}

TEST_F(SceneFileTest, MangledFilesNeverCrashTheLoaderNorTheFramesAfterIt) {
    LoadReport original("scenes/Alpha.json");
    std::optional<nlohmann::json> alpha = readJsonFile(folder.contentFile(original.file()), original);
    ASSERT_TRUE(alpha);
    // The fixed seed makes each run go through the same 500 documents, so a failure can be
    // repeated.
    std::mt19937 g(1);
    for (int i = 0; i < 500; ++i) {
        // Each round starts from a fresh copy; otherwise the changes would pile up and soon little
        // of the scene would be left.
        nlohmann::json doc = *alpha;
        // Makes one to four changes: g() % 4 gives 0 to 3, and 1 is added. A later change may land
        // inside an earlier one.
        for (int k = 0, n = 1 + int(g() % 4); k < n; ++k) mangle(doc, g);
        // Adds the changed document to the message of a check that fails in this round.
        SCOPED_TRACE(doc.dump());
        LoadReport report("mangled.json");
        // Odd rounds build a template and even ones a scene, 250 of each.
        if (i % 2) {
            std::shared_ptr<GameObject> root;
            // The first object asked for becomes the root, and later ones are made as detached
            // children of it. The shared pointer outside the lambda keeps the root alive until the
            // clone has been made.
            auto make = [&root](const std::string& name) {
                if (root) return root->createDetachedChild(name);
                root = GameObject::makeDetached(name);
                return root.get();
            };
            ObjectFileLoader(registry, &folder, report).build(doc, make, ObjectFileLoader::Kind::Template);
            // There is no root when the changed document gave no object at all.
            if (root) destroy(instantiate(*root));
        } else {
            // The builder holds doc and report by reference, and both end with this round, so the
            // requested load has to run before then.
            SceneManager::setBuilder([&](Scene& scene) {
                auto make = [&scene](const std::string& name) { return scene.createObject(name); };
                return ObjectFileLoader(registry, &folder, report).build(doc, make, ObjectFileLoader::Kind::Scene).has_value();
            });
            SceneManager::loadScene("Alpha");
        }
        step(2);
    }
}

}  // namespace
