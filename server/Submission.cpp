/*
 * Turns a request body into a checked Submission, or into an HTTP status with a reason.
 * parseSubmission() checks the JSON types first, then the build, the numbers, the tokens and the
 * name, and reads the script last, as the costliest step; the first failure ends it. The script is
 * also rewritten into a plain list of settings and events, so that runs can be compared by
 * content. Script reading is serialized across threads by one static mutex, while the other checks
 * share no state.
 */
#include "Submission.h"

#include "platform/input/ScriptedInput.h"
#include "platform/scene/Engine.h"
#include "services/LeaderBoardRunSettings.h"
#include "platform/scene/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <limits>
#include <mutex>

namespace {

// The submission stays empty, which marks the result as refused.
ParsedSubmission refuse(int status, std::string why) {
    ParsedSubmission p;
    p.status = status;
    p.error = std::move(why);
    return p;
}

// Install ids and keys are random tokens the client makes; anything else is not one of ours.
bool isToken(const std::string& s, std::size_t minLength, std::size_t maxLength) {
    if (s.size() < minLength || s.size() > maxLength) return false;
    // The loop variable is unsigned because std::isalnum is undefined for negative values, which
    // bytes from 0x80 up would be in a signed char.
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '-' || c == '_')) return false;
    return true;
}

// Reads the script as the game does: its events, one a line, into `events`, or the first bad
// line as the game's reader reports it. The reader reports through the process-wide log, so
// one script is read at a time.
std::string readScript(const std::string& script, double maxSeconds, std::string& events) {
    static std::mutex oneAtATime;
    std::lock_guard lock(oneAtATime);
    // The capture must exist before the parse to receive its messages. It is destroyed before the
    // lock is released, so two captures made here never overlap.
    qv::Log::Capture capture;
    std::unique_ptr<qv::ScriptedInput> parsed = qv::ScriptedInput::parse(script, "script");
    if (!parsed) {
        std::string why = capture.text();
        const std::size_t end = why.find('\n');
        if (end != std::string::npos) why.resize(end);
        return why.empty() ? "the script cannot be read" : why;
    }
    // An empty string means success here and in the function's own result. When a reason is
    // returned, events may be partly filled, and the caller then discards it.
    if (std::string why = LeaderBoardRunSettings::check(parsed->settings()); !why.empty()) return why;
    // Settings go into the list as well, so the same input played with other settings counts as a
    // different run.
    for (const qv::ScriptedInput::Setting& s : parsed->settings()) events += "setting " + s.name + " " + std::to_string(s.value) + "\n";
    if (parsed->lastFrame() > parsed->framesWithin(maxSeconds, qv::Engine::Options{}.fixedFrameSeconds))
        return "the script goes on past " + std::to_string(static_cast<int>(maxSeconds / 60)) + " minutes of play";
    for (const qv::ScriptedInput::Event& e : parsed->events()) {
        char line[160];
        // Nine significant digits tell any two 32-bit floats apart. The longest line, three
        // integers and four numbers with their separators, stays well under 160 bytes.
        std::snprintf(line, sizeof line, "%d %d %.9g %.9g %.9g %.9g %d\n", e.frame, static_cast<int>(e.kind),
                      e.position.x, e.position.y, e.referenceSize.x, e.referenceSize.y, static_cast<int>(e.key));
        events += line;
    }
    return {};
}

}  // namespace

// Decodes one UTF-8 character per pass, checks it, and then drops it, holds it back as a space or
// copies its bytes. With room enough, "  a   <b> " becomes "a b".
std::optional<std::string> cleanName(const std::string& raw, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    bool pendingSpace = false;
    for (std::size_t i = 0; i < raw.size();) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        // The lead byte gives the length. A stray continuation byte (0x80 to 0xBF) or a byte from
        // 0xF8 up gives 0 and refuses the whole name, as does a character cut off by the end of
        // the text.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > raw.size()) return std::nullopt;
        // The mask keeps the payload bits of the lead byte. For E2 82 AC the length is 3 and the
        // mask 0x0F, so code goes 0x2, 0x82, 0x20AC.
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char cc = static_cast<unsigned char>(raw[i + k]);
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8.
        static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // least is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must
        // reach, and is refused.
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        const std::string bytes = raw.substr(i, length);
        i += length;
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029;
        // The game's labels read <b> as markup: a name must not restyle the board.
        if (control || code == '<' || code == '>') continue;
        // A space is only noted and gets written before the next kept character. Leading and
        // trailing spaces therefore vanish and a run becomes one.
        if (code == ' ') {
            pendingSpace = !out.empty();
            continue;
        }
        if (chars == maxChars) break;
        if (pendingSpace) {
            // With one place left, the space would fill it and end the name, so the name stops one
            // character short instead.
            if (chars + 1 == maxChars) break;
            out += ' ';
            ++chars;
            pendingSpace = false;
        }
        out += bytes;
        ++chars;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

ParsedSubmission parseSubmission(const std::string& body, const SubmissionRules& rules) {
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) return refuse(400, "the body is not JSON");
    if (!j.is_object()) return refuse(400, "the body is not a JSON object");
    // The presence test comes first because operator[] on a const JSON object must not be given a
    // missing key.
    for (const char* field : {"build", "script", "name", "install", "key"})
        if (!j.contains(field) || !j[field].is_string()) return refuse(400, std::string("\"") + field + "\" must be text");
    for (const char* field : {"seed", "distance"})
        if (!j.contains(field) || !j[field].is_number_integer())
            return refuse(400, std::string("\"") + field + "\" must be a whole number");

    Submission s;
    s.build = j["build"];
    // A run of another build gets 422 before its values are looked at. The build text is cleaned
    // and cut to 64 characters because it is repeated in the answer.
    if (s.build != rules.buildId)
        return refuse(422, "this board verifies runs of build " + rules.buildId + " only, not of " +
                               cleanName(s.build, 64).value_or("an unnamed build"));
    // Unsigned numbers come back as such only when they fit 64 bits; negatives stay signed.
    const bool negativeSeed = j["seed"].is_number_integer() && !j["seed"].is_number_unsigned();
    if (negativeSeed || j["seed"].get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
        return refuse(400, "\"seed\" must be from 0 to 4294967295");
    s.seed = static_cast<std::uint32_t>(j["seed"].get<std::uint64_t>());
    // The value is known to be an integer by now, and the parser stores those from 0 up as
    // unsigned, so a signed one is negative.
    const bool negativeDistance = !j["distance"].is_number_unsigned();
    // The upper bound is 2^40 hundredths, about 11 billion metres, which fits the signed 64-bit
    // field with ease.
    if (negativeDistance || j["distance"].get<std::uint64_t>() > std::uint64_t{1} << 40)
        return refuse(400, "\"distance\" must be from 0 hundredths of a metre up");
    s.distance = static_cast<std::int64_t>(j["distance"].get<std::uint64_t>());

    s.install = j["install"];
    s.key = j["key"];
    if (!isToken(s.install, 16, 64)) return refuse(400, "\"install\" must be 16 to 64 letters, digits, - or _");
    if (!isToken(s.key, 32, 128)) return refuse(400, "\"key\" must be 32 to 128 letters, digits, - or _");
    std::optional<std::string> name = cleanName(j["name"], rules.maxNameChars);
    if (!name) return refuse(400, "\"name\" must be UTF-8 text with a visible character");
    s.name = *name;

    s.script = j["script"];
    // The size is checked before the script is read, which bounds the work done under the script
    // lock.
    if (s.script.size() > rules.maxScriptBytes)
        return refuse(413, "the script is over " + std::to_string(rules.maxScriptBytes) + " bytes");
    if (std::string why = readScript(s.script, rules.maxSeconds, s.events); !why.empty()) return refuse(400, why);

    ParsedSubmission p;
    p.submission = std::move(s);
    p.status = 200;
    return p;
}
