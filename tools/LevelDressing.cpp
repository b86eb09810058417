#include "ArtKinds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Dresses the level pieces (level/*.json) for the themes. It works on the pieces as they
// stand, so it can run again after a piece is edited or added:
//  - ground pictures come from the ground atlas under their grass names, on objects tagged
//    "Ground", so the theme can swap them;
//  - every theme's props ("d_<theme>") stand on the pieces' walkable tops, clear of
//    hazards, sticky walls and moving parts (the theme shows two of every three);
//  - one snowfall ("ps_snow") hangs over each piece (shown only under snow).
// Objects it placed before are removed first; nothing else in a piece changes.
namespace {
// ordered: a piece keeps its fields in the order its author wrote them.
using json = nlohmann::ordered_json;

const char* const kThemes[] = {"dirt", "grass", "planet", "sand", "snow", "stone"};
const char* const kPropKinds[][3] = {{"mushroom", "stump", "rock"}, {"flower", "bush", "tuft"},
                                     {"crystal", "bulbs", "rock"},  {"saguaro", "barrel", "rock"},
                                     {"pine", "snowman", "ice"},    {"column", "boulder", "torch"}};
constexpr float kSpan = 9.f;          // the level's spacing: a piece fills about this much
constexpr float kPropsPerUnit = 0.5f;  // per theme, over the walkable tops
constexpr float kClearance = 1.1f;    // from anything the player must see clearly
constexpr float kPropGap = 1.2f;      // between two props of one theme

struct Top {
    float x0, x1, y;
};
struct Span {
    float x0, x1;  // in the piece, x; props keep kClearance from it
};

bool placedHere(const json& o) {
    std::string tag = o.value("tag", "");
    return tag.rfind("d_", 0) == 0 || tag == "ps_snow";
}

const json* component(const json& o, const std::string& type) {
    for (const json& c : o["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

float at(const json& o, int axis) {
    return o.contains("position") ? o["position"][axis].get<float>() : 0.f;
}

// Where a part that moves or is placed at random can be, in x; none for a part that stays.
std::optional<Span> motionReach(const json& o, const json& objects) {
    const float x = at(o, 0);
    if (const json* c = component(o, "AlterPosition")) {
        const json& f = (*c)["fields"];
        // Whole units from Xmin up to, not including, Xmax.
        return Span{f.value("Xmin", 0.f), std::max(f.value("Xmin", 0.f), f.value("Xmax", 0.f) - 1.f)};
    }
    if (const json* c = component(o, "AlterPosition_float")) {
        const json& f = (*c)["fields"];
        return Span{x + f.value("Xmin", 0.f), x + f.value("Xmax", 0.f)};
    }
    if (component(o, "RotateObject")) {
        float half = 0.f;
        if (const json* r = component(o, "SpriteRenderer")) half = (*r)["fields"].value("size", json::array({0.f}))[0].get<float>() * 0.5f;
        return Span{x - half, x + half};
    }
    if (component(o, "MoveableObject")) {
        Span s{x, x};
        for (const json& w : objects)
            if (w.value("parent", 0) == o.value("id", -1) && w.value("tag", "") == "wayPoint") {
                s.x0 = std::min(s.x0, x + at(w, 0));
                s.x1 = std::max(s.x1, x + at(w, 0));
            }
        return s;
    }
    return std::nullopt;
}

json* spriteRenderer(json& o) {
    for (json& c : o["components"])
        if (c.value("type", "") == "SpriteRenderer") return &c;
    return nullptr;
}

// The old single pictures become the atlas's grass sprites; returns the sprite name.
std::string atlasGround(json& o) {
    json* r = spriteRenderer(o);
    if (!r) return {};
    json& f = (*r)["fields"];
    if (f.contains("sprite")) {
        std::string asset = f["sprite"].value("asset", "");
        if (asset != "world/ground_top" && asset != "world/ground_fill") return {};
        f.erase("sprite");
        f["atlas"] = json{{"asset", "world/ground"}};
        f["spriteName"] = asset == "world/ground_top" ? "grass_top" : "grass_fill";
    }
    if (f.value("atlas", json::object()).value("asset", "") != "world/ground") return {};
    o["tag"] = "Ground";
    return f.value("spriteName", "");
}

// Hundredths are plenty for placement and keep the files readable.
double hundredths(float v) { return static_cast<double>(std::lround(v * 100.f)) / 100.0; }

json decoration(int id, int parent, const std::string& theme, const std::string& kind, float x, float y, float scale,
                bool flip) {
    return json{{"id", id},
                {"name", theme + "_" + kind},
                {"tag", "d_" + theme},
                {"parent", parent},
                {"position", {hundredths(x), hundredths(y), 0.05}},
                {"scale", {hundredths(scale), hundredths(scale), 1}},
                {"components",
                 {{{"type", "SpriteRenderer"},
                   {"fields",
                    {{"atlas", {{"asset", "world/props"}}},
                     {"spriteName", theme + "_" + kind},
                     {"flipX", flip},
                     {"sortingOrder", 1}}}}}}};
}

json snowfall(int id, int parent, float x, float halfWidth) {
    // Turned over, the cone emits downwards from a disc across the piece.
    return json{{"id", id},
                {"name", "Snowfall"},
                {"tag", "ps_snow"},
                {"parent", parent},
                {"position", {hundredths(x), 10, 0.2}},
                {"rotation", 180},
                {"components",
                 {{{"type", "ParticleSystem"},
                   {"fields",
                    {{"main",
                      {{"startLifetime", {{"mode", "RandomBetweenTwoConstants"}, {"min", 8}, {"max", 11}}},
                       {"startSpeed", {{"mode", "RandomBetweenTwoConstants"}, {"min", 0.8}, {"max", 1.3}}},
                       {"startSize", {{"mode", "RandomBetweenTwoConstants"}, {"min", 0.08}, {"max", 0.18}}},
                       {"startColor", {{"mode", "Constant"}, {"min", "#FFFFFFE6"}, {"max", "#FFFFFFE6"}}},
                       {"maxParticles", 200}}},
                     {"emission", {{"rateOverTime", 9}}},
                     {"shape", {{"shapeType", "Cone"}, {"angle", 12}, {"radius", hundredths(halfWidth)}}},
                     {"lifetime", {{"fadeOut", 0.2}}},
                     {"sortingOrder", 6}}}}}}};
}

bool dress(const std::filesystem::path& file, std::mt19937& rng) {
    std::ifstream in(file);
    json piece = json::parse(in, nullptr, false);
    if (piece.is_discarded() || !piece.contains("objects")) {
        std::fprintf(stderr, "contentgen: %s is not a piece\n", file.c_str());
        return false;
    }
    json& objects = piece["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(), placedHere), objects.end());

    const int root = objects.at(0).value("id", 1);
    int nextId = 0;
    std::vector<Top> tops;
    std::vector<Span> keepClear;
    for (json& o : objects) {
        if (o["id"].is_number_integer()) nextId = std::max(nextId, o["id"].get<int>());
        std::string sprite = atlasGround(o);
        // Only children of the piece's root stand where their position says.
        if (o.value("parent", 0) != root) continue;
        std::string tag = o.value("tag", "");
        const float x = at(o, 0);
        std::optional<Span> reach = motionReach(o, objects);
        // A moving ledge is only ground: props may stand behind where it goes.
        if (reach && tag != "Ground") keepClear.push_back(*reach);
        if (tag == "hazard" || tag == "Sticky" || tag == "RestartPortal") keepClear.push_back(Span{x, x});
        // A top that moves or lands at random would carry its props off or leave them hanging.
        if (sprite != "grass_top" || reach) continue;
        json* r = spriteRenderer(o);
        const json& size = (*r)["fields"]["size"];
        float w = size[0].get<float>(), h = size[1].get<float>();
        tops.push_back(Top{x - w * 0.5f, x + w * 0.5f, at(o, 1) + h * 0.5f});
    }

    float walkable = 0.f;
    float left = 1e9f, right = -1e9f;
    for (const Top& t : tops) {
        walkable += t.x1 - t.x0;
        left = std::min(left, t.x0);
        right = std::max(right, t.x1);
    }
    if (!tops.empty()) {
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        const int perTheme = std::max(3, static_cast<int>(std::lround(walkable * kPropsPerUnit)));
        for (int theme = 0; theme < 6; ++theme) {
            std::vector<float> placed;
            for (int k = 0, tries = 0; k < perTheme && tries < 200; ++tries) {
                // A spot on the tops, chosen by length so long tops get more.
                float s = unit(rng) * walkable;
                const Top* top = &tops.front();
                for (const Top& t : tops) {
                    top = &t;
                    if (s <= t.x1 - t.x0) break;
                    s -= t.x1 - t.x0;
                }
                float x = top->x0 + s;
                if (x < top->x0 + 0.4f || x > top->x1 - 0.4f) continue;
                auto near = [x](float limit) { return [x, limit](float c) { return std::fabs(c - x) < limit; }; };
                if (std::any_of(keepClear.begin(), keepClear.end(),
                                [x](const Span& c) { return x > c.x0 - kClearance && x < c.x1 + kClearance; }))
                    continue;
                // Props of one theme stand apart, so none hides another.
                if (std::any_of(placed.begin(), placed.end(), near(kPropGap))) continue;
                placed.push_back(x);
                std::string kind = kPropKinds[theme][std::uniform_int_distribution<int>(0, 2)(rng)];
                float scale = 0.75f + 0.45f * unit(rng);
                objects.push_back(decoration(++nextId, root, kThemes[theme], kind, x, top->y - 0.04f, scale, unit(rng) < 0.5f));
                ++k;
            }
        }
        objects.push_back(snowfall(++nextId, root, (left + right) * 0.5f, std::min((right - left) * 0.5f, kSpan * 0.6f)));
    }

    std::ostringstream text;
    text << piece.dump(1) << "\n";
    std::ofstream out(file);
    out << text.str();
    return static_cast<bool>(out);
}
}  // namespace

bool dressLevels(const ArtContext& context) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(context.resources / "level"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const auto& f : files) {
        // Each piece has its own stream, so adding a piece leaves the others as they were.
        std::uint32_t h = context.seed;
        for (char ch : f.filename().string()) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
        std::mt19937 rng(h);
        ok = dress(f, rng) && ok;
    }
    return ok;
}
