/*
 * Feeds JSON through JsonFieldReader into a Probe's fields or a list of asset references, then
 * checks both what landed in them and what was logged. Each read takes the parsed JSON, the name
 * "fields" that starts the path in an error, and a callback that visits the fields to fill.
 * Refused values run as a table of parameterised cases; separate tests cover the ends of the
 * integer range and a list of assets loaded on several threads.
 */
#include "ContentFixture.h"

#include "platform/content/JsonFieldReader.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

using namespace qv;

namespace {

struct ValueCase {
    const char* fields;  // the JSON of a Probe's fields
    const char* error;   // the expected error, after "[content] test.json: "
};
// GoogleTest finds this by argument-dependent lookup, so a failing case shows its JSON instead of
// the raw bytes of two pointers.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.fields; }

class BadValues : public ContentTest, public ::testing::WithParamInterface<ValueCase> {};

// Count and tint are checked in every case, whichever field is bad, so an error elsewhere must not
// disturb them either.
TEST_P(BadValues, GiveOneErrorAndKeepTheDefault) {
    LoadReport report("test.json");
    JsonFieldReader reader(report, &folder);
    Probe probe;
    reader.read(nlohmann::json::parse(GetParam().fields), "fields", [&](FieldVisitor& v) { probe.visitFields(v); });
    // One bad value gives exactly one line: a second would mean the reader went on to report the
    // consequences of the first.
    EXPECT_EQ(contentLines(), 1) << log().text();
    // A substring match, so a table entry may stop early, as the one for "#GG0000" does before the
    // "got" part.
    EXPECT_TRUE(log().contains(std::string("[content] test.json: ") + GetParam().error)) << log().text();
    EXPECT_EQ(probe.count, 0);
    EXPECT_EQ(probe.tint, Color::white());
}

// The two large counts lie one beyond each end of a 32-bit int. A fault inside a list carries its
// index from 0, so the second of the numbers is fields.numbers[1].
const ValueCase kBadValues[] = {
    {R"({"count": 3.5})", "fields.count: expected an integer, got 3.5"},
    {R"({"count": 2147483648})", "fields.count: expected an integer, got 2147483648"},
    {R"({"count": -2147483649})", "fields.count: expected an integer, got -2147483649"},
    {R"({"flag": 1})", "fields.flag: expected true or false, got 1"},
    {R"({"tint": "#12345"})", "fields.tint: expected [r, g, b, a] or \"#RRGGBB(AA)\", got \"#12345\""},
    {R"({"tint": "#GG0000"})", "fields.tint: expected [r, g, b, a] or \"#RRGGBB(AA)\""},
    {R"({"tint": [1, 0]})", "fields.tint: expected [r, g, b, a] or \"#RRGGBB(AA)\", got [1,0]"},
    {R"({"v2": [1, 2, 3]})", "fields.v2: expected [x, y], got [1,2,3]"},
    {R"({"v3": [1, "2"]})", "fields.v3: expected [x, y] or [x, y, z]"},
    {R"({"spots": [{"at": [1, 1], "wieght": 2}]})", "fields.spots[0]: unknown field \"wieght\" (known: at, weight)"},
    {R"({"numbers": [1, "two"]})", "fields.numbers[1]: expected an integer, got \"two\""},
    {R"({"spots": {"at": [1, 1]}})", "fields.spots: expected a list"},
    {R"({"target": 3})", "fields.target: expected {\"ref\": id}"},
    {R"({"peer": {"ref": 1, "comp": "Probe"}})", "fields.peer: expected {\"ref\": id}"},
    {R"({"blob": "greeting"})", "fields.blob: expected {\"asset\": \"path\"}"},
    {R"({"blob": {"asset": "nothing-here"}})", "fields.blob: no Blob \"nothing-here\" in resources/"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadValues, ::testing::ValuesIn(kBadValues));

// The accepted neighbours of the two counts refused in the table above: -2147483648 and 2147483647
// must arrive unchanged and log nothing.
TEST_F(ContentTest, IntegersReadToTheEdgesOfTheirRange) {
    LoadReport report("test.json");
    JsonFieldReader reader(report, &folder);
    Probe low, high;
    reader.read(nlohmann::json::parse(R"({"count": -2147483648})"), "fields", [&](FieldVisitor& v) { low.visitFields(v); });
    reader.read(nlohmann::json::parse(R"({"count": 2147483647})"), "fields", [&](FieldVisitor& v) { high.visitFields(v); });
    EXPECT_EQ(low.count, INT_MIN);
    EXPECT_EQ(high.count, INT_MAX);
    EXPECT_EQ(contentLines(), 0) << log().text();
}

}  // namespace

// A list of assets (a theme's pictures) is read at once on several threads as its first
// element is reached; every element still gets its own asset, in order, and one that cannot be
// had is reported once, with its place in the list.
TEST_F(ContentTest, AListOfAssetsIsReadAtOnceAndEachElementGetsItsOwn) {
    // The standard lets hardware_concurrency return 0 when the number is unknown, and that skips
    // the test too.
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core reads one file at a time";
    TempFolder root;
    std::filesystem::create_directories(root / "resources/pics");
    std::string json = R"({"blobs": [)";
    for (int i = 0; i < 6; ++i) {
        std::ofstream(root / ("resources/pics/p" + std::to_string(i) + ".txt")) << "picture " << i;
        // Each turn adds a whole element and a comma, for i = 0 the text {"asset": "pics/p0"}, so
        // the list is valid only once a last element follows.
        json += R"({"asset": "pics/p)" + std::to_string(i) + R"("}, )";
    }
    // The seventh element, index 6, names a picture that was not written, and it closes the list
    // and the object.
    json += R"({"asset": "pics/none"}]})";
    // Guards the set below, which the loader fills from whichever thread it runs on.
    std::mutex mutex;
    std::set<std::thread::id> threads;
    // As slow as decoding a picture, so that reading one after another would show.
    qv::AssetLoaders::add<Blob>(
        [&](const std::string& file, const std::string&) -> std::shared_ptr<Blob> {
            // The wait comes before the lock is taken; sleeping under the lock would make the
            // threads take turns.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            return std::make_shared<Blob>(Blob{text.str()});
        },
        {".txt"}, true);
    ResourceFolder pictures(root.path().string(), registry);
    LoadReport report("test.json");
    JsonFieldReader reader(report, &pictures);
    std::vector<AssetRef<Blob>> blobs;
    reader.read(nlohmann::json::parse(json), "fields", [&](FieldVisitor& v) { field(v, "blobs", blobs); });
    // The element that failed still holds its place, so the size is 7 and not 6. The later checks
    // index up to 6, hence the assertion.
    ASSERT_EQ(blobs.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(blobs[i]) << i;
        EXPECT_EQ(blobs[i]->text, "picture " + std::to_string(i));
        EXPECT_EQ(blobs[i].path(), "pics/p" + std::to_string(i));
    }
    EXPECT_FALSE(blobs[6]);
    EXPECT_EQ(contentLines(), 1) << log().text();
    EXPECT_TRUE(log().contains("fields.blobs[6]")) << log().text();
    // Counts the distinct threads that ran the loader; a list read one file after another on one
    // thread would leave just one id here.
    EXPECT_GT(threads.size(), 1u);
}
