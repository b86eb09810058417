/*
 * Checks what the board does with a submitted run before any replay. The first three tests call
 * cleanName and parseSubmission directly, with no server: each starts from a known good body or a
 * raw name, changes one thing, and compares the outcome with a table row. The last test posts
 * edited copies of the same good body over HTTP to a running board with its own database, so
 * parsing, queue and answers are exercised together. rules() and good() must agree on the build
 * id, or every parse here would be refused for its build.
 */
#include "Submission.h"
#include "server/BoardHarness.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

SubmissionRules rules() {
    SubmissionRules r;
    r.buildId = "build-7";
    return r;
}

// A body that passes as it stands, so a test that changes one field knows the refusal comes from
// that field. The seed is the largest 32-bit unsigned value; one more is among the refused cases.
nlohmann::json good() {
    return {{"build", "build-7"}, {"seed", 4294967295u}, {"script", "size 1280 720\n30 down 640 195\n32 up 640 195\n"},
            {"distance", 5442},   {"name", "Ann"},        {"install", "install-000000000001"},
            {"key", std::string(40, 'k')}};
}

TEST(SubmissionTest, NamesAreCleanedForTheBoard) {
    struct Case {
        std::string raw;
        std::optional<std::string> shown;
    };
    // Control characters and angle brackets are dropped, not turned into spaces, while runs of
    // spaces shrink to one. The limit counts characters, not bytes: the two-byte ö and 19 x's make
    // 20 characters in 21 bytes. The literal before "Ann" is split because the A would otherwise
    // be read as another hex digit of \x85.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"  Ann   Lee  ", "Ann Lee"},
        {"<b>Ann</b>", "bAnn/b"},
        {"A\tn\nn\x7f", "Ann"},
        {"\xc2\x85" "Ann\xe2\x80\xa8", "Ann"},                        // C1 control, line separator
        {"J\xc3\xb6rg", "J\xc3\xb6rg"},                              // UTF-8 stays
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},      // 20 characters
        {std::string(19, 'a') + " b", std::string(19, 'a')},         // no trailing space at the cut
        {"\xc3\xb6" + std::string(25, 'x'), "\xc3\xb6" + std::string(19, 'x')},  // cut by characters
        {"   ", std::nullopt},
        {"<>", std::nullopt},
        {"Ann\xc3", std::nullopt},          // cut in a character
        {"\xc0\xaf", std::nullopt},         // overlong
        {"\xed\xa0\x80", std::nullopt},     // surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(cleanName(c.raw, 20), c.shown) << c.raw;
}

TEST(SubmissionTest, EachBadFieldIsRefusedWithItsReason) {
    struct Case {
        const char* field;
        nlohmann::json value;  // null: the field left out
        int status;
        const char* reason;
    };
    // For scripts the reason carries the line at fault: frame 20 after frame 30 is refused at
    // script:2, since frames may not go back. Frame 36001 is one past 600 seconds at 60 Hz.
    const Case cases[] = {
        {"seed", -1, 400, "seed"},
        {"seed", 4294967296u, 400, "seed"},
        {"seed", 1.5, 400, "seed"},
        {"seed", "1", 400, "seed"},
        {"distance", -5, 400, "distance"},
        {"distance", nullptr, 400, "distance"},
        {"build", "build-8", 422, "build-7 only"},
        {"install", "short", 400, "install"},
        {"install", "install-000000000001; DROP TABLE runs", 400, "install"},
        {"key", "k", 400, "key"},
        {"name", "\x01\x02", 400, "name"},
        {"script", "30 down 640\n", 400, "script:1"},
        {"script", "30 down 640 195\n20 up 640 195\n", 400, "script:2"},
        {"script", "36001 down 1 1\n", 400, "10 minutes"},
        {"script", "setting points 999\n30 down 1 1\n", 400, "\"points\" is not a setting a run is played with"},
        {"script", "setting dragCancel 2\n30 down 1 1\n", 400, "dragCancel must be from 0 to 1"},
        {"script", "setting aimPreview -1\n30 down 1 1\n", 400, "aimPreview must be from 0 to 2"},
        {"script", "0 screen 1280 1280 2\n30 down 1 1\n", 400, "script:1: expected: <frame> screen"},
        {"script", "0 screen 1480 720 99\n30 down 1 1\n", 400, "script:1: expected: <frame> screen"},
        {"script", std::string(300 * 1024, '#'), 413, "bytes"},
    };
    for (const Case& c : cases) {
        nlohmann::json body = good();
        if (c.value.is_null()) body.erase(c.field);
        else body[c.field] = c.value;
        const ParsedSubmission p = parseSubmission(body.dump(), rules());
        EXPECT_FALSE(p.submission) << c.field << " " << c.value;
        EXPECT_EQ(p.status, c.status) << c.field << " " << c.value;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.field << ": " << p.error;
    }
    // The unchanged body must pass, or the refusals above would prove nothing. Its seed must come
    // back whole, neither negative nor cut short.
    const ParsedSubmission p = parseSubmission(good().dump(), rules());
    ASSERT_TRUE(p.submission) << p.error;
    EXPECT_EQ(p.submission->seed, 4294967295u);
    EXPECT_EQ(parseSubmission("[1, 2]", rules()).status, 400);
    EXPECT_EQ(parseSubmission("{\"seed\": ", rules()).status, 400);
}

// Ten minutes of play are ten minutes at any frame rate: a run played at 120 Hz, or partly at
// 30 Hz, has as long as one at 60 Hz, and no longer.
TEST(SubmissionTest, TheTenMinutesAreGameTimeAtTheRunsOwnFrameRate) {
    struct Case {
        const char* name;
        std::string script;
        bool fits;
    };
    // At 1/120 s a frame, 600 seconds are 72000 frames; at 1/30 s they are 18000. The steps are
    // rounded decimals, so their sums miss 600 by a hair, and these cases stay ten frames clear of
    // the limit. In the mixed ones 18000 frames at 60 Hz use 300 seconds and 36000 at 120 Hz the
    // rest, which puts the end at frame 54000.
    const std::string at120 = "0 dt 0.008333333\n", at30 = "0 dt 0.033333335\n";
    const Case cases[] = {
        {"60 Hz, the last frame", "36000 down 1 1\n", true},
        {"60 Hz, past it", "36010 down 1 1\n", false},
        {"120 Hz, near the end", at120 + "71990 down 1 1\n", true},
        {"120 Hz, past it", at120 + "72010 down 1 1\n", false},
        {"30 Hz, near the end", at30 + "17990 down 1 1\n", true},
        {"30 Hz, past it", at30 + "18010 down 1 1\n", false},
        {"5 min at 60 Hz, then 120 Hz", "18000 dt 0.008333333\n53990 down 1 1\n", true},
        {"5 min at 60 Hz, then past it at 120 Hz", "18000 dt 0.008333333\n54010 down 1 1\n", false},
    };
    for (const Case& c : cases) {
        nlohmann::json body = good();
        body["script"] = c.script;
        const ParsedSubmission p = parseSubmission(body.dump(), rules());
        EXPECT_EQ(p.submission.has_value(), c.fits) << c.name << ": " << p.error;
        if (!c.fits) {
            EXPECT_NE(p.error.find("10 minutes of play"), std::string::npos) << c.name << ": " << p.error;
        }
    }
}

// Random and mutated bodies sent to a running board: it never fails, hangs or crashes, and
// every answer is a 2xx or a 4xx with a reason. The replay is stood in for, since most
// mutations of a good body are still good bodies whose scripts would each play a game.
TEST(SubmissionTest, MutatedBodiesAlwaysGetAnAnswerWithAReason) {
    TempFolder dir;
    SqliteDatabase db((dir / "board.sqlite").string());
    ClaimedScoreVerifier verifier;
    BoardConfig config = testConfig();
    // Larger than the good body but smaller than the 5000 bytes sent on every fiftieth round, so
    // both sides of the limit are met.
    config.maxBodyBytes = 4096;
    RunningBoard board(config, db, verifier);
    httplib::Client client("127.0.0.1", board.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);

    nlohmann::json seedBody = good();
    seedBody["build"] = boardBuildId();
    seedBody["script"] = std::string(seedBody["script"]) + "# score 77\n";
    const std::string base = seedBody.dump();
    // A fixed seed, so a body that fails comes up again when the same build is rerun.
    std::mt19937 random(20270103);
    const std::string alphabet = "{}[]\",:0123456789-.eE \\u00 \n\t\x01\xff\xc3truefalsenull#";
    int counted[6] = {};
    for (int i = 0; i < 600; ++i) {
        std::string body = base;
        const int edits = 1 + static_cast<int>(random() % 6);
        // An erase can leave the body empty, and the remainder by its size would then divide by
        // zero, so the edits stop there.
        for (int e = 0; e < edits && !body.empty(); ++e) {
            const std::size_t at = random() % body.size();
            switch (random() % 4) {
                case 0: body[at] = alphabet[random() % alphabet.size()]; break;
                case 1: body.erase(at, 1 + random() % 8); break;
                case 2: body.insert(at, std::string(1 + random() % 3, alphabet[random() % alphabet.size()])); break;
                // Copies up to 63 bytes of the body into itself, which can repeat keys or nest
                // fragments that single characters would seldom form.
                case 3: body.insert(at, body.substr(random() % body.size(), random() % 64)); break;
            }
        }
        if (i % 50 == 0) body = std::string(5000, 'x');
        const Reply r = toReply(client.Post("/api/runs", body, "application/json"));
        // Ends the test on any other status, which also keeps the index into counted at 2 or 4.
        ASSERT_TRUE((r.status >= 200 && r.status < 300) || (r.status >= 400 && r.status < 500))
            << r.status << " for " << body;
        if (r.status >= 400) {
            EXPECT_TRUE(r.body.is_object() && r.body["error"].is_string()) << r.status << " " << body;
        }
        counted[r.status / 100]++;
    }
    EXPECT_GT(counted[4], 0);
    EXPECT_EQ(getJson(board.port(), "/api/health").status, 200);
}

}  // namespace
