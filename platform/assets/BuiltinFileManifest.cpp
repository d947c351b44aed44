/*
 * Turns the built-in file list from JSON text into entries and back, and swaps one package's
 * entries for new ones. Reading is all or nothing: the first fault throws and no partial list is
 * returned. A rebuild of the list would read it, replace a package's entries and write the result.
 */
#include "platform/assets/BuiltinFileManifest.h"

#include "platform/errors/Exceptions.h"
#include "platform/json/ObjectReader.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>

namespace platform::assets {

std::vector<BuiltinFileEntry> ReadBuiltinFileManifest(std::string_view json) {
    using platform::json::MemberFault;
    using platform::json::Need;
    platform::json::TextError error;
    auto parsed = platform::json::ParsedText::Parse(json, error);
    if (!parsed || !parsed->Root().IsObject()) throw FormatException("Built-in file manifest: not a JSON object");
    // Every member is required: the package builder rewrites this file, and one it half
    // understood would lose the entries it skipped.
    platform::json::ObjectReader doc(parsed->Root(), [](const MemberFault& fault) {
        // The handler has to throw in both branches, because the reads below dereference their
        // results without a test. A handler that returned could let an empty optional through.
        if (fault.kind == MemberFault::Kind::Repeated)
            throw FormatException("Built-in file manifest: \"" + fault.member + "\" is named twice");
        throw FormatException("Built-in file manifest: \"BuildinFiles\" is not an array");
    });
    const auto list = *doc.Array("BuildinFiles", Need::Required);
    std::vector<BuiltinFileEntry> entries;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const auto item = list.Element(i);
        if (!item.IsObject()) throw FormatException("Built-in file manifest: an element is not an object");
        platform::json::ObjectReader element(item, [](const MemberFault& fault) {
            if (fault.kind == MemberFault::Kind::Repeated)
                throw FormatException("Built-in file manifest: an element names \"" + fault.member + "\" twice");
            throw FormatException("Built-in file manifest: an element has no text \"" + fault.member + "\"");
        });
        // Members are read in this order, so an element lacking both FileName and FileCRC32 is
        // reported for FileName.
        std::string package = *element.Text("PackageName", Need::Required);
        std::string file = *element.Text("FileName", Need::Required);
        entries.push_back({std::move(package), std::move(file), *element.Text("FileCRC32", Need::Required)});
    }
    return entries;
}

// Entries are written in the order given, and an empty list still gives the "BuildinFiles" array
// that reading requires.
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
        // The length is passed along, so a text holding a null character is written whole instead
        // of ending there.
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

// Other packages keep their order and the new files go to the end: with entries A1, B1, A2,
// replacing A by A3 gives B1, A3. Empty `files` just removes the package. The names inside `files`
// are not compared with `package`. Neither `files` nor `package` may refer into `entries`, since
// erasing shifts the elements they would point at.
void ReplacePackageEntries(std::vector<BuiltinFileEntry>& entries, std::string_view package,
                           const std::vector<BuiltinFileEntry>& files) {
    std::erase_if(entries, [&](const BuiltinFileEntry& entry) { return entry.PackageName == package; });
    entries.insert(entries.end(), files.begin(), files.end());
}

}  // namespace platform::assets
