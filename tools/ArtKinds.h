#pragma once

#include <cstdint>
#include <filesystem>

/// What every kind of generated art and sound gets: where the resource folder is, and its own fixed
/// seed (so adding a kind never changes the pictures of another).
struct ArtContext {
    std::filesystem::path resources;
    std::uint32_t seed = 0;
    /// Where the browser build's home-screen icons go (web/icons/): they belong to the page,
    /// not to the game's content.
    std::filesystem::path pageIcons;
};

// One function per kind of art, each in its own file; main.cpp lists them.
/// National flags worn by the jelly, under flag-png-square-xs/.
bool generateFlags(const ArtContext& context);
/// The ground atlas of every theme and the sticky candy wall, under world/.
bool generateGround(const ArtContext& context);
/// The red spike of hazard rows, under world/.
bool generateSpikes(const ArtContext& context);
/// The spinning bar's spiked rod, under world/.
bool generateSpikeBar(const ArtContext& context);
/// The restart portal, under world/.
bool generatePortal(const ArtContext& context);
/// The far scenery of every theme ("bg_<theme>"), under world/.
bool generateBackgrounds(const ArtContext& context);
/// The flag that marks the player's best distance in the level, under world/.
bool generateRecordFlag(const ArtContext& context);
/// The gold star collectible and the counter's sparkle, under world/.
bool generateSparkles(const ArtContext& context);
/// The landing thud, the death splat, the point chime and the button click, under audio/.
bool generateSounds(const ArtContext& context);
/// The menu's and the game's music loops, under audio/.
bool generateMusic(const ArtContext& context);
/// The picture the share button shares: title, jelly and tagline on a card, under share/ (needs the flags).
bool generateShareCard(const ArtContext& context);
/// The share button's icon, under share/.
bool generateShareIcon(const ArtContext& context);
/// The props that stand on each theme's ground, one atlas under world/.
bool generateProps(const ArtContext& context);
/// Dresses the level pieces under level/: ground from the atlas, every theme's props, snowfall.
bool dressLevels(const ArtContext& context);
/// The white icons of the settings controls (music, sound, record, gear, close), under ui/.
bool generateIcons(const ArtContext& context);
/// The browser build's home-screen icons (192 and 512 px, and a maskable 512 px), under web/icons/.
bool generateAppIcons(const ArtContext& context);
