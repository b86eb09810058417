/*
 * Builds a temporary content folder with a chosen set of flags and runs the headless game on it.
 * The order is useFlags(), boot(), then open(); settings a test wants the scene to find on opening
 * go in between the last two. The game is held by pointer, so a test can end it and boot another
 * on the same content folder.
 */
#include "SelectionFixture.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "selection/ArrangePlayers.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {
const fs::path kRealContent = QUIVVLE_CONTENT_DIR;
const char* kFlags = "flag-png-square-xs";
}  // namespace

// The runtime goes before the content folder it reads.
SelectionFixture::~SelectionFixture() { game_.reset(); }

// Call it once per test: the links it makes would already exist the second time, and the
// filesystem calls throw.
void SelectionFixture::useFlags(const std::vector<std::string>& countries) {
    const fs::path root = content_.path();
    fs::create_directory_symlink(kRealContent / "scenes", root / "scenes");
    fs::create_directories(root / "resources" / kFlags);
    // The flag folder is left out because it has to be a real folder here, filled with links to
    // the named flags only.
    for (const fs::directory_entry& e : fs::directory_iterator(kRealContent / "resources"))
        if (e.path().filename() != kFlags) fs::create_symlink(e.path(), root / "resources" / e.path().filename());
    for (const std::string& country : countries) {
        std::string file = flag(country) + ".png";
        fs::create_symlink(kRealContent / "resources" / kFlags / file, root / "resources" / kFlags / file);
    }
}

void SelectionFixture::boot() {
    RuntimeOptions options = HeadlessGame::options(1);
    options.contentDir = content_.path().string();
    game_ = std::make_unique<HeadlessGame>(options);
    // A failed ASSERT leaves only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(game_->runtime.ready());
}

void SelectionFixture::open(const std::string& scene) {
    ASSERT_TRUE(game_->runtime.startScene(scene));
    run(2);
    // The row is built over the screen's first frames; its last jellies start a frame later.
    const ArrangePlayers* row = qv::findObjectOfType<ArrangePlayers>();
    // Gives up after 60 frames so that a row that never completes cannot hang the test.
    for (int n = 0; row && !row->rowComplete() && n < 60; ++n) run(1);
    if (row) run(1);
}

TouchArea& SelectionFixture::touch() {
    TouchArea* t = qv::findObjectOfType<TouchArea>();
    EXPECT_NE(t, nullptr);
    return *t;
}

std::vector<PlayerDataManager*> SelectionFixture::players() const {
    std::vector<PlayerDataManager*> out = qv::findObjectsOfType<PlayerDataManager>();
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->minDistance < b->minDistance; });
    return out;
}

bool SelectionFixture::shown(const char* objectName) const {
    for (qv::GameObject* o : qv::allObjects())
        if (o->name() == objectName) return o->activeInHierarchy();
    return false;
}
