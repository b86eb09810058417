#include "platform/content/JsonFile.h"

#include <fstream>
#include <sstream>

namespace qv {

std::optional<nlohmann::json> readJsonFile(const std::string& path, LoadReport& report) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.fileError("cannot read the file");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        report.fileError(std::string("malformed JSON: ") + e.what());
        return std::nullopt;
    }
}

std::string describeJson(const nlohmann::json& value) {
    constexpr std::size_t kMaxLength = 40;
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength - 3) + "...";
    return text;
}

}  // namespace qv
