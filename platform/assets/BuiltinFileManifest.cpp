#include "platform/assets/BuiltinFileManifest.h"

#include "platform/errors/Exceptions.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>

namespace platform::assets {

std::vector<BuiltinFileEntry> ReadBuiltinFileManifest(std::string_view json) {
    rapidjson::Document doc;
    // Iterative, so that deep nesting is an error and not the end of the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) throw FormatException("Built-in file manifest: not a JSON object");
    auto list = doc.FindMember("BuildinFiles");
    if (list == doc.MemberEnd() || !list->value.IsArray())
        throw FormatException("Built-in file manifest: \"BuildinFiles\" is not an array");
    std::vector<BuiltinFileEntry> entries;
    for (const auto& item : list->value.GetArray()) {
        if (!item.IsObject()) throw FormatException("Built-in file manifest: an element is not an object");
        auto text = [&](const char* name) {
            auto found = item.FindMember(name);
            if (found == item.MemberEnd() || !found->value.IsString())
                throw FormatException(std::string("Built-in file manifest: an element has no text \"") + name + "\"");
            return std::string(found->value.GetString(), found->value.GetStringLength());
        };
        entries.push_back({text("PackageName"), text("FileName"), text("FileCRC32")});
    }
    return entries;
}

std::string WriteBuiltinFileManifest(const std::vector<BuiltinFileEntry>& entries) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("BuildinFiles");
    writer.StartArray();
    for (const auto& entry : entries) {
        writer.StartObject();
        writer.Key("PackageName");
        writer.String(entry.PackageName.c_str(), static_cast<rapidjson::SizeType>(entry.PackageName.size()));
        writer.Key("FileName");
        writer.String(entry.FileName.c_str(), static_cast<rapidjson::SizeType>(entry.FileName.size()));
        writer.Key("FileCRC32");
        writer.String(entry.FileCRC32.c_str(), static_cast<rapidjson::SizeType>(entry.FileCRC32.size()));
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

void ReplacePackageEntries(std::vector<BuiltinFileEntry>& entries, std::string_view package,
                           const std::vector<BuiltinFileEntry>& files) {
    std::erase_if(entries, [&](const BuiltinFileEntry& entry) { return entry.PackageName == package; });
    entries.insert(entries.end(), files.begin(), files.end());
}

}  // namespace platform::assets
