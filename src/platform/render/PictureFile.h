#pragma once

#include <memory>
#include <string>

namespace qv {

/// A picture kept as its file's own bytes, never decoded: what the game hands on as a file (the
/// share card) needs no pixels, and decoding a large one would cost its load frame for nothing.
class PictureFile {
public:
    PictureFile(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}

    /// The file's bytes; null (logged) when it cannot be read. The name is the file name without
    /// folder and extension, as for textures.
    static std::shared_ptr<PictureFile> load(const std::string& path);

    const std::string& name() const { return name_; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string name_;
    std::string bytes_;
};

}  // namespace qv
