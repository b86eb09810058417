/*
 * Prepares the engine for the content tests: it registers the probe component and a loader for
 * text files, offers the fixture folder and installs its scene catalogue before a test body runs.
 * The probe's wake list is static, so it is emptied for each test.
 */
#include "ContentFixture.h"

#include "platform/scene/SceneManager.h"

#include <fstream>
#include <sstream>

ContentTest::ContentTest() : folder(QUIVVLE_TEST_FIXTURES "/content", registry) {
    registry.add<Probe>();
    Probe::awakened().clear();
    qv::AssetLoaders::add<Blob>(
        [](const std::string& file, const std::string&) {
            std::ifstream in(file);
            std::ostringstream text;
            text << in.rdbuf();
            return std::make_shared<Blob>(Blob{text.str()});
        },
        {".txt"});
    engine().provide<qv::ResourceFolder>(&folder);
    catalog.load();
    catalog.install();
}

// Loaders are registered globally, so this one would otherwise outlast the fixture.
ContentTest::~ContentTest() { qv::AssetLoaders::remove<Blob>(); }

bool ContentTest::load(const std::string& scene) {
    qv::SceneManager::loadScene(scene);
    return qv::SceneManager::loadPendingNow();
}

int ContentTest::contentLines() const {
    int n = 0;
    std::istringstream lines(log().text());
    // Searching backwards from position 0 can only match at the start of the line.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[content]", 0) == 0) ++n;
    return n;
}
