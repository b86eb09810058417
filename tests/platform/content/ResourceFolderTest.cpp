/*
 * Checks how content is found, loaded, cached and freed through Resources and ResourceFolder. The
 * first tests deal with paths that must be refused before a file is opened. The next ones load
 * assets and templates, clone a template and follow its references into the copy. The last two
 * build a ResourceFolder of their own beside the fixture's, to see what is freed with it and how a
 * whole list of assets is loaded in one call.
 */
#include "ContentFixture.h"

#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

class ResourceFolderTest : public ContentTest {};

struct PathCase {
    const char* name;
    std::string path;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// The nul_byte row gives its length because a plain literal would end at the zero byte: 8 letters
// of "greeting", the zero and 4 characters of ".txt" make 13.
const PathCase kRefusedPaths[] = {
    {"parent", ".."},
    {"parent_to_a_real_file", "../secret"},
    {"absolute", "/etc/passwd"},
    {"climbing_out_midway", "a/../../b"},
    {"drive_and_backslash", "C:\\x"},
    {"backslash", "blobs\\a-first"},
    {"nul_byte", std::string("greeting\0.txt", 13)},
    {"empty", ""},
    {"empty_part", "blobs//a-first"},
    {"dot_part", "./greeting"},
};

class RefusedPaths : public ContentTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(RefusedPaths, AreRefusedWithALogLineAndLoadNothing) {
    const std::string& path = GetParam().path;
    EXPECT_FALSE(ResourceFolder::isSafePath(path));
    EXPECT_FALSE(Resources::load<Blob>(path));
    EXPECT_EQ(Resources::loadTemplate(path), nullptr);
    // Two refused loads must give two lines: the second refusal is logged again although the path
    // is the same.
    EXPECT_EQ(log().count("[content] " + ResourceFolder::refusedMessage(path)), 2) << log().text();
    // This matters for the nul_byte row, since a zero byte in the message would cut it short for
    // whatever reads it as a C string.
    EXPECT_EQ(ResourceFolder::refusedMessage(path).find('\0'), std::string::npos);
}

// gtest allows only letters, digits and underscores in a case name, so each row has a name of its
// own beside the path.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedPaths, ::testing::ValuesIn(kRefusedPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceFolderTest, ANameWithASeparatorIsRefusedWhereAPlainNameIsExpected) {
    // A stored player name picks a file inside a folder; it must not pick a folder itself.
    EXPECT_TRUE(Resources::load<Blob>("blobs", "a-first"));
    EXPECT_FALSE(Resources::load<Blob>("blobs", "../greeting"));
    // The file exists, as the first check shows, but the name argument may not hold a separator
    // even when the folder is empty.
    EXPECT_FALSE(Resources::load<Blob>("", "blobs/a-first"));
    EXPECT_EQ(log().count("[content] refused path: ../greeting"), 1) << log().text();
    EXPECT_EQ(log().count("[content] refused path: blobs/a-first"), 1) << log().text();
    EXPECT_FALSE(ResourceFolder::isPlainName("flag-png-square-xs/fr"));
    EXPECT_TRUE(ResourceFolder::isPlainName("Main"));
}

TEST_F(ResourceFolderTest, LoadsAssetsOnceByPathAndListsAFolderInNameOrder) {
    AssetRef<Blob> a = Resources::load<Blob>("greeting");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "hello from resources");
    EXPECT_EQ(a.path(), "greeting");
    EXPECT_EQ(Resources::load<Blob>("greeting.txt")->text, "hello from resources");
    // Equal pointers show that the second load gave back the object from the first one instead of
    // reading the file again.
    EXPECT_EQ(Resources::load<Blob>("greeting").get(), a.get());

    // The slash at the end is accepted and is not doubled in the paths that come back.
    std::vector<AssetRef<Blob>> all = Resources::loadAll<Blob>("blobs/");
    ASSERT_EQ(all.size(), 2u);  // notes.dat is no blob
    EXPECT_EQ(all[0].path(), "blobs/a-first");
    EXPECT_EQ(all[1].path(), "blobs/b-second");
    EXPECT_EQ(all[0]->text, "b");

    EXPECT_FALSE(Resources::load<Blob>("missing"));
    EXPECT_TRUE(log().contains("[content] no Blob \"missing\" in resources/")) << log().text();
    // The file is there, but no loader is registered for int, so the type is what the log line
    // names.
    EXPECT_FALSE(Resources::load<int>("greeting"));
    EXPECT_TRUE(log().contains("[content] no loader for assets of type int")) << log().text();
}

TEST_F(ResourceFolderTest, TemplatesLoadOnceOutsideEverySceneAndNeverWake) {
    const GameObject* t = Resources::loadTemplate("Spawner");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Resources::loadTemplate("Spawner"), t);
    EXPECT_TRUE(t->detached());
    EXPECT_EQ(find("Spawner"), nullptr);
    // The fixture's constructor cleared the list, so a name in it could only come from loading the
    // template.
    EXPECT_TRUE(Probe::awakened().empty());

    ASSERT_EQ(t->transform().childCount(), 1);
    const GameObject& arm = t->transform().child(0)->gameObject();
    EXPECT_EQ(arm.name(), "Arm");
    ASSERT_EQ(arm.transform().childCount(), 1);
    EXPECT_EQ(arm.transform().child(0)->gameObject().name(), "Hand");
    // A template may hold itself, as a spawner of its own kind does.
    EXPECT_EQ(t->getComponent<Probe>()->spawn.get(), t);

    EXPECT_EQ(Resources::loadTemplate("Nope"), nullptr);
    EXPECT_TRUE(log().contains("[content] no template \"Nope\" in resources/")) << log().text();
}

TEST_F(ResourceFolderTest, ReferencesInsideATemplatePointAtTheCopiesWhenCloned) {
    const GameObject* t = Resources::loadTemplate("Spawner");
    ASSERT_NE(t, nullptr);
    GameObject* clone = instantiate(*t);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Spawner(Clone)");
    ASSERT_EQ(clone->transform().childCount(), 1);
    GameObject& arm = clone->transform().child(0)->gameObject();

    Probe* root = clone->getComponent<Probe>();
    Probe* armProbe = arm.getComponent<Probe>();
    // The template's target is its own Arm. In the clone it has to be the clone's Arm, or a change
    // made through the copy would reach the shared template.
    EXPECT_EQ(root->target.get(), &arm);
    EXPECT_EQ(armProbe->peer.get(), root);
    EXPECT_EQ(root->spawn.get(), t);  // an asset, not part of the copy
    // The root wakes before its child, and only the root's name gets the suffix. The template
    // itself did not wake, so both names come from the clone.
    EXPECT_EQ(Probe::awakened(), (std::vector<std::string>{"Spawner(Clone)", "Arm"}));
    EXPECT_EQ(t->getComponent<Probe>()->target.get(), &t->transform().child(0)->gameObject());
}

TEST_F(ResourceFolderTest, ATemplateHoldingItselfIsFreedWithItsFolder) {
    // A weak pointer watches the template without keeping it alive. Spawner refers to itself, so
    // an owning reference in that field would form a cycle and the template would outlive its
    // folder.
    std::weak_ptr<void> spawner;
    {
        ResourceFolder own(QUIVVLE_TEST_FIXTURES "/content", registry);
        spawner = own.loadAsset(typeid(GameObject), "Spawner");
        ASSERT_FALSE(spawner.expired());
    }
    EXPECT_TRUE(spawner.expired());
    EXPECT_NE(folder.loadTemplate("Spawner"), nullptr);  // other folders keep theirs
}

}  // namespace

namespace {

TEST_F(ResourceFolderTest, AFolderLoadedAtOnceKeepsItsOrderCachesAndReportsABadFileOnce) {
    TempFolder root;
    std::filesystem::create_directories(root / "resources/many");
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i) {
        // Numbers from 100 to 139 all have three digits, so name order is the same as the order in
        // which the files are made.
        std::string name = "f" + std::to_string(100 + i);
        writeFile(root / ("resources/many/" + name + ".txt"), i == 17 ? "" : name);
        paths.push_back("many/" + name);
    }
    // Several at once: an empty file is refused, as a broken picture would be.
    qv::AssetLoaders::add<Blob>(
        [](const std::string& file, const std::string&) -> std::shared_ptr<Blob> {
            std::string text = readFile(file);
            return text.empty() ? nullptr : std::make_shared<Blob>(Blob{text});
        },
        {".txt"}, true);
    ResourceFolder many(root.path().string(), registry);
    ASSERT_EQ(many.listAssets(typeid(Blob), "many"), paths);
    // The results must come back in the order of the request, whichever file is finished first.
    std::vector<std::shared_ptr<void>> first = many.loadAssets(typeid(Blob), paths);
    ASSERT_EQ(first.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // The empty file is f117 (100 + 17). It keeps its place in the result as a null entry, so
        // the indexes after it still match paths.
        if (i == 17) {
            EXPECT_EQ(first[i], nullptr);
            continue;
        }
        ASSERT_NE(first[i], nullptr) << paths[i];
        EXPECT_EQ(static_cast<Blob*>(first[i].get())->text, "f" + std::to_string(100 + i));
    }
    EXPECT_EQ(log().count("[content] could not load Blob \"many/f117\""), 1) << log().text();
    std::vector<std::shared_ptr<void>> again = many.loadAssets(typeid(Blob), paths);
    EXPECT_EQ(again[3], first[3]);  // cached, not read again
    // The call for a single asset shares the cache with the call for a list: f139 is entry 39.
    EXPECT_EQ(many.loadAsset(typeid(Blob), "many/f139"), first[39]);
}

}  // namespace
