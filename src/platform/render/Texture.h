#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class RenderDevice;

/// An image asset: RGBA8 pixels (rows top to bottom) kept on the CPU, uploaded to a device
/// the first time it is drawn there and again after its pixels change.
class Texture {
public:
    Texture() = default;
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture();
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;

    /// Loads a PNG (any format SDL_image reads); null (logged) on failure. The name is the
    /// file name without folder and extension, the way the game looks textures up.
    static std::shared_ptr<Texture> loadPng(const std::string& path);
    /// A width × height texture of one colour (RGBA8).
    static std::shared_ptr<Texture> solid(std::string name, int width, int height, std::uint32_t rgba);

    const std::string& name() const { return name_; }
    void setName(std::string_view n) { name_.assign(n); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// Replaces the pixels (size width × height × 4, else refused and logged); re-uploads lazily.
    bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// The same, handing the old pixel buffer back in rgba for reuse (when refused, nothing
    /// changes). A texture keeps its id on the device while its size stays the same.
    bool swapPixels(int width, int height, std::vector<std::uint8_t>& rgba);
    /// Writes the pixels as a PNG (temporary file, then rename). False (logged) on failure.
    bool savePng(const std::string& path) const;

    /// The id of this texture on the device, uploading it first when needed; 0 when empty.
    std::uint32_t deviceId(RenderDevice& device);

private:
    void releaseDevice();
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t deviceSerial_ = 0;
    std::uint32_t id_ = 0;
    std::uint32_t refusedBy_ = 0;  // a device that would not take these pixels: not asked again
    bool dirty_ = false;
};

}  // namespace qv
