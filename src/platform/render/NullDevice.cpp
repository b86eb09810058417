/*
 * Acts as a render backend that keeps only counters, texture names and the clear colour. clear
 * starts a new frame's counts, drawTriangles adds to them, and names_ decides which textures are
 * live.
 */
#include "platform/render/NullDevice.h"

#include <algorithm>
#include <cmath>

namespace qv {

TextureId NullDevice::createTexture(int width, int height, const std::uint8_t* rgba, const std::string& debugName) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    // Ids start at 1 and are not handed out again after destroyTexture, leaving 0 to mean failure.
    TextureId id = next_++;
    names_[id] = debugName;
    ++stats_.texturesCreated;
    stats_.texturesLive = static_cast<int>(names_.size());
    return id;
}

void NullDevice::destroyTexture(TextureId id) {
    names_.erase(id);
    stats_.texturesLive = static_cast<int>(names_.size());
}

void NullDevice::setViewportSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void NullDevice::clear(Color color) {
    clearColor_ = color;
    // texturesCreated is a running total and survives the reset; the live count is taken afresh
    // from names_.
    int created = stats_.texturesCreated;
    stats_ = DrawStats{};
    stats_.texturesCreated = created;
    stats_.texturesLive = static_cast<int>(names_.size());
    drawn_.clear();
}

void NullDevice::drawTriangles(TextureId texture, std::span<const DeviceVertex> /*vertices*/,
                               std::span<const int> indices, BlendMode /*blend*/) {
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(indices.size() / 3);
    drawn_.push_back(texture);
}

std::vector<std::uint8_t> NullDevice::readPixels() {
    // Clamping comes before scaling, so the result fits a byte: 0.5 becomes 127.5 and rounds to
    // 128, and 1.7 ends as 255.
    auto byte = [](float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); };
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        out[i] = byte(clearColor_.r);
        out[i + 1] = byte(clearColor_.g);
        out[i + 2] = byte(clearColor_.b);
        out[i + 3] = byte(clearColor_.a);
    }
    return out;
}

std::string NullDevice::textureName(TextureId id) const {
    auto it = names_.find(id);
    return it == names_.end() ? std::string{} : it->second;
}

}  // namespace qv
