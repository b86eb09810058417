#pragma once

#include <cstdint>
#include <filesystem>

/// What every kind of generated art gets: where the resource folder is, and its own fixed
/// seed (so adding a kind never changes the pictures of another).
struct ArtContext {
    std::filesystem::path resources;
    std::uint32_t seed = 0;
};

// One function per kind of art, each in its own file; main.cpp lists them.
/// National flags worn by the jelly, under flag-png-square-xs/.
bool generateFlags(const ArtContext& context);
