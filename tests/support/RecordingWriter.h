#pragma once
// Writers for the driver's tests: one that records the calls it gets, and the C# writer with
// a look at the target folder whenever a file starts (so the order of files shows).
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/ICodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonType.h"

namespace Quorvel::JsonClassGenerator {

class RecordingWriter : public ICodeWriter {
public:
    mutable std::vector<std::string> calls;

    std::string FileExtension() const override { return ".rec"; }
    std::string DisplayName() const override { return "recording"; }
    std::string GetTypeName(const JsonType& type, const IJsonClassGeneratorConfig&) const override {
        return type.AssignedName().value_or("t");
    }
    void WriteClass(const IJsonClassGeneratorConfig&, platform::text::TextSink& sw, const JsonType& type) const override {
        calls.push_back("class " + type.AssignedName().value_or("?"));
        sw.WriteLine("class " + type.AssignedName().value_or("?"));
    }
    void WriteFileStart(const IJsonClassGeneratorConfig&, platform::text::TextSink& sw) const override {
        calls.push_back("file start");
        sw.WriteLine("start");
    }
    void WriteFileEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink& sw) const override {
        calls.push_back("file end");
        sw.WriteLine("end");
    }
    void WriteNamespaceStart(const IJsonClassGeneratorConfig&, platform::text::TextSink&, bool root) const override {
        calls.push_back(root ? "namespace start root" : "namespace start");
    }
    void WriteNamespaceEnd(const IJsonClassGeneratorConfig&, platform::text::TextSink&, bool root) const override {
        calls.push_back(root ? "namespace end root" : "namespace end");
    }
};

// Records, at each file start, the files that have appeared in the folder since the last one:
// the file being started, and before it anything written in between (the helper file).
class FileOrderWriter : public CodeWriters::CSharpCodeWriter {
public:
    explicit FileOrderWriter(std::filesystem::path folder) : _folder(std::move(folder)) { Snapshot(); }

    mutable std::vector<std::string> files;

    // Files in the folder (relative paths) that no file start has reported: the helper file.
    std::vector<std::string> Unreported() const {
        std::vector<std::string> out;
        for (const std::string& f : Current())
            if (!_seen.contains(f)) out.push_back(f);
        return out;
    }

    void WriteFileStart(const IJsonClassGeneratorConfig& config, platform::text::TextSink& sw) const override {
        std::vector<std::string> added;
        for (const std::string& f : Current())
            if (_seen.insert(f).second) added.push_back(f);
        // The file just opened holds nothing on disk yet; what was written before it does.
        std::stable_partition(added.begin(), added.end(),
                              [&](const std::string& f) { return std::filesystem::file_size(_folder / f) > 0; });
        files.insert(files.end(), added.begin(), added.end());
        CSharpCodeWriter::WriteFileStart(config, sw);
    }

private:
    std::set<std::string> Current() const {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder, ec))
            if (entry.is_regular_file()) out.insert(std::filesystem::relative(entry.path(), _folder).string());
        return out;
    }
    void Snapshot() const { _seen = Current(); }

    std::filesystem::path _folder;
    mutable std::set<std::string> _seen;
};

}  // namespace Quorvel::JsonClassGenerator
