/*
 * Places level pieces by slot number, each slot standing `spacing` further along x. The start, end
 * and restart pieces are placed once and not recorded, while the random ones between them go into
 * levelItemLists. That list is what lets a rebuild remove the random pieces and leave the fixed
 * ones standing.
 */
#include "world/LevelMaker.h"

#include "platform/content/ContentRanges.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Random.h"

#include <string>

void LevelMaker::visitFields(qv::FieldVisitor& v) {
    qv::field(v, "startLevelItem", startLevelItem);
    qv::field(v, "endLevelItem", endLevelItem);
    qv::field(v, "restartLevelItem", restartLevelItem);
    qv::field(v, "levelItems", levelItems);
    qv::field(v, "spacing", spacing, qv::ContentRanges::length);
    qv::field(v, "levelItemCnt", levelItemCnt, qv::ContentRanges::levelItems);
}

void LevelMaker::start() {
    placePiece(startLevelItem, 0);
    placePiece(endLevelItem, levelItemCnt);
    placePiece(restartLevelItem, levelItemCnt + 1);
}

void LevelMaker::createLevel() {
    levelItemLists.clear();
    if (levelItemCnt < 2) return;
    const int N = static_cast<int>(levelItems.size());
    for (int i = 1; i < levelItemCnt; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(levelItemCnt);
        // From slot 2 on the ramp runs 0.05 ahead. With 11 items and 100 slots, slot 50 has t 0.55
        // and m 5, so it draws entries 0 to 4; from slot 96 the clamp holds t at 1.
        if (i >= 2) t += 0.05f;
        t = qv::mathf::clamp01(t);
        // The bound is exclusive, so the last entry never comes up in a game's first level.
        int m = static_cast<int>(qv::mathf::lerp(0.f, static_cast<float>(N - 1), t));
        placeRandomPiece(qv::Random::range(0, m), i);
    }
}

void LevelMaker::RebuildLevel() {
    for (auto& piece : levelItemLists)
        if (piece) qv::destroy(piece.get());
    levelItemLists.clear();
    const int N = static_cast<int>(levelItems.size());
    // Unlike the ramp, this draw can reach the last entry.
    for (int i = 1; i < levelItemCnt; ++i) placeRandomPiece(qv::Random::range(0, N), i);
}

qv::GameObject* LevelMaker::placePiece(const qv::TemplateRef& piece, int slot) {
    if (!piece) {
        qv::Log::error("[level] no template for the piece at slot " + std::to_string(slot) + " (" + piece.path() + ")");
        return nullptr;
    }
    // Slot 3 at spacing 9 stands at x 27.
    return qv::instantiate(*piece.get(), qv::Vec3(spacing * slot, 0.f, 1.f), 0.f, &transform());
}

void LevelMaker::placeRandomPiece(int index, int slot) {
    if (index >= static_cast<int>(levelItems.size())) {
        // An empty list is a content fault; a hole in the level beats a crash.
        qv::Log::error("[level] no level item " + std::to_string(index) + " for slot " + std::to_string(slot));
        return;
    }
    // A piece that could not be made is not recorded, so a position in the list need not match its
    // slot.
    if (qv::GameObject* clone = placePiece(levelItems[index], slot)) levelItemLists.push_back(clone);
}
