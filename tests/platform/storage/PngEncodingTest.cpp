/*
 * Checks how a PNG is told from a damaged or foreign file, first on bytes in memory and then on
 * files on disk. Both tests start from one small encoded picture and spoil it in different ways.
 */
#include "platform/storage/PngEncoding.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string smallPng() {
    // 3 x 2 pixels of four bytes each, 24 bytes in all.
    std::vector<std::uint8_t> rgba(4 * 3 * 2, 200);
    std::optional<std::string> png = qv::encodePng(3, 2, rgba.data());
    EXPECT_TRUE(png.has_value());
    return png.value_or("");
}

TEST(PngEncodingTest, OnlyAWholePngFileCountsAsWhole) {
    const std::string png = smallPng();
    ASSERT_TRUE(qv::isWholePng(png));
    // Cut short at any byte, the file is not whole: the end chunk is missing or a chunk runs past the end.
    for (std::size_t length = 0; length < png.size(); ++length)
        EXPECT_FALSE(qv::isWholePng(png.substr(0, length))) << "cut to " << length << " of " << png.size();
    std::string noHeader = png;
    // A PNG starts with an 8-byte signature and a 4-byte chunk length, so the first chunk's type
    // stands at bytes 12 to 15. Only the type changes, and the file keeps its size.
    noHeader.replace(12, 4, "tEXt");
    const struct {
        const char* name;
        std::string bytes;
    } others[] = {
        {"bytes after the end chunk", png + "x"},
        {"not a PNG", std::string("GIF89a") + std::string(64, '\0')},
        {"no header chunk first", noHeader},
    };
    for (const auto& c : others) EXPECT_FALSE(qv::isWholePng(c.bytes)) << c.name;
}

TEST(PngEncodingTest, AFileIsReadOnlyWhenItIsARegularFileInItsOwnRight) {
    TempFolder dir;
    const std::string png = smallPng();
    std::ofstream(dir / "whole.png", std::ios::binary) << png;
    std::ofstream(dir / "cut.png", std::ios::binary) << png.substr(0, png.size() / 2);
    fs::create_directory(dir / "folder.png");
    // The target is whole, so this case fails only because the name is a link.
    fs::create_symlink(dir / "whole.png", dir / "link.png");
    const struct {
        const char* name;
        bool whole;
    } cases[] = {{"whole.png", true}, {"cut.png", false}, {"folder.png", false}, {"link.png", false}, {"missing.png", false}};
    for (const auto& c : cases) EXPECT_EQ(qv::holdsWholePng(dir / c.name), c.whole) << c.name;
}

}  // namespace
