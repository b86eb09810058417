/*
 * Reads small JSON objects into a fresh Probe through JsonFieldReader and checks both the log and
 * the fields afterwards. One parameterized test runs once for each bad value and expects a single
 * content line that names the path of the bad entry. A second test reads the two ends of the int
 * range, where nothing may be logged.
 */
#include "ContentFixture.h"

#include "platform/content/JsonFieldReader.h"

#include <gtest/gtest.h>

#include <climits>

using namespace qv;

namespace {

struct ValueCase {
    const char* fields;  // the JSON of a Probe's fields
    const char* error;   // the expected error, after "[content] test.json: "
};
// gtest finds this overload through the argument's type and prints the JSON when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.fields; }

class BadValues : public ContentTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(BadValues, GiveOneErrorAndKeepTheDefault) {
    LoadReport report("test.json");
    JsonFieldReader reader(report, &folder);
    Probe probe;
    reader.read(nlohmann::json::parse(GetParam().fields), "fields", [&](FieldVisitor& v) { probe.visitFields(v); });
    EXPECT_EQ(contentLines(), 1) << log().text();
    EXPECT_TRUE(log().contains(std::string("[content] test.json: ") + GetParam().error)) << log().text();
    // These two checks run for all rows but tell most for the count and tint ones, where a value
    // applied in part would show.
    EXPECT_EQ(probe.count, 0);
    EXPECT_EQ(probe.tint, Color::white());
}

// 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN - 1, so both must be refused and not
// wrapped. Where a row's text stops before "got", the end of the logged line is left open, because
// the test only looks for the text within the log.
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
