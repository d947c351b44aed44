/*
 * Turns a resource path into a file under one process-wide folder, then into text, then into a
 * parsed template; each stage calls the one before and passes a miss on as an empty result. The
 * folder must be set first: while it is empty, nothing is found.
 */
#include "platform/engine/Resources.h"

#include "platform/console/Console.h"
#include "platform/engine/Template.h"
#include "platform/errors/Exceptions.h"

#include <fstream>
#include <sstream>

using platform::console::Console;

namespace platform::engine {
namespace {

std::filesystem::path& FolderStorage() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

void Resources::SetFolder(std::filesystem::path folder) { FolderStorage() = std::move(folder); }

const std::filesystem::path& Resources::Folder() { return FolderStorage(); }

std::optional<std::filesystem::path> Resources::Find(std::string_view path) {
    if (path.empty() || FolderStorage().empty()) return std::nullopt;
    // The extension is appended, not replaced, so "a.b" looks for a.b.json.
    std::filesystem::path relative{std::string(path) + ".json"};
    if (relative.is_absolute()) return std::nullopt;
    // Compared part by part: "ui/../x" is refused, while a name such as "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    auto file = FolderStorage() / relative;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Find(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file gives an empty string, not nullopt.
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return nullptr;
    try {
        return Template::Parse(*text, std::string(path));
    } catch (const platform::FormatException& e) {
        Console::LogError(e.what());
        return nullptr;
    }
}

}  // namespace platform::engine
