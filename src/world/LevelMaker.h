#pragma once

#include "core/SceneSingleton.h"
#include "platform/content/TemplateRef.h"

#include <vector>

/// Lays the level out along +x: a start piece at slot 0, random pieces in slots 1 to
/// levelItemCnt − 1, then the end and restart pieces. The first level of a game draws on a
/// difficulty ramp over levelItems (easy first); rebuilt levels draw from the whole list.
class LevelMaker : public SceneSingleton<LevelMaker> {
    QV_COMPONENT(LevelMaker)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::Template, "LevelMaker"};

    qv::TemplateRef startLevelItem;
    qv::TemplateRef endLevelItem;
    qv::TemplateRef restartLevelItem;
    /// Ordered from the pieces met first to those met last.
    std::vector<qv::TemplateRef> levelItems;
    /// World units between neighbouring slots.
    float spacing = 9.f;
    int levelItemCnt = 100;

    void visitFields(qv::FieldVisitor& v) override;
    void start() override;

    /// Builds the first level's random pieces on the ramp.
    void createLevel();
    /// Replaces the random pieces with a uniform draw from the whole list.
    void RebuildLevel();

    /// The random pieces now built, in slot order.
    const std::vector<qv::Handle<qv::GameObject>>& pieces() const { return levelItemLists; }

private:
    qv::GameObject* placePiece(const qv::TemplateRef& piece, int slot);
    void placeRandomPiece(int index, int slot);

    std::vector<qv::Handle<qv::GameObject>> levelItemLists;
};
