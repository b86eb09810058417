#pragma once

#include <string>

namespace qv {

/// Writes content errors as one log line each, naming the file and the offending entry:
/// `[content] scenes/Game.json: objects[3].components[1]: unknown class "Foo"`.
class LoadReport {
public:
    /// file is the label used in messages, relative to the content folder.
    explicit LoadReport(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    /// An error about one entry of the file (entry is a path such as "objects[2].name").
    void error(const std::string& entry, const std::string& message);
    /// An error about the file as a whole.
    void fileError(const std::string& message);
    int errorCount() const { return errors_; }

private:
    std::string file_;
    int errors_ = 0;
};

}  // namespace qv
