/*
 * Reads a file into a JSON document and renders JSON values for messages. Failures to read or
 * parse end as one report entry and an empty result, so the parser's exceptions stay inside.
 */
#include "platform/content/JsonFile.h"

#include "platform/storage/FileRead.h"


namespace qv {

std::optional<nlohmann::json> readJsonFile(const std::string& path, LoadReport& report) {
    std::string whyNot;
    std::optional<std::string> text = readFileBytes(path, &whyNot);
    if (!text) {
        report.fileError("cannot read the file (" + whyNot + ")");
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        report.fileError(std::string("malformed JSON: ") + e.what());
        return std::nullopt;
    }
}

std::string describeJson(const nlohmann::json& value) {
    constexpr std::size_t kMaxLength = 40;
    // Invalid UTF-8 is replaced instead of throwing, so building an error message cannot itself
    // fail on bad text.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A 50-byte text becomes its first 37 bytes and three dots, 40 in all.
    if (text.size() > kMaxLength) text = text.substr(0, kMaxLength - 3) + "...";
    return text;
}

}  // namespace qv
