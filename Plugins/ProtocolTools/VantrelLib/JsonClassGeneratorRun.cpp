// The run of JsonClassGenerator: options checks, reading the sample, inference, and output to
// files or to the caller's text sink.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "Plugins/ProtocolTools/VantrelLib/OutputLayout.h"
#include "Plugins/ProtocolTools/VantrelLib/Properties/Resources.h"
#include "Plugins/ProtocolTools/VantrelLib/SampleSummary.h"
#include "platform/errors/Exceptions.h"

namespace Quorvel::JsonClassGenerator {

namespace fs = std::filesystem;
using platform::json::JsonTokenType;
using platform::json::JsonValue;

namespace {

void CreateFolders(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    fs::create_directories(folder, ec);
    if (ec) throw platform::Exception("Could not create the folder " + folder.string() + ": " + ec.message());
}

// Names from the options become file and folder names; one that would reach outside the
// target folder is refused rather than followed.
const std::string& CheckedName(const std::string& name, bool folder) {
    const bool separator = name.find('/') != std::string::npos || name.find('\0') != std::string::npos;
    if (separator || (folder && (name == "." || name == "..")))
        throw platform::ArgumentException("The name \"" + name + "\" does not name a " + (folder ? "folder" : "file") +
                                          " inside the target folder.");
    return name;
}

void WriteBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // A new file rather than the old one truncated, as FileTextSink does (see there).
    ::unlink(path.c_str());
    std::ofstream file(path, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!file) throw platform::Exception("Could not create the file " + path.string() + ": " + std::strerror(errno));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw platform::Exception("Could not write the file " + path.string() + ".");
}

}  // namespace

void JsonClassGenerator::GenerateClasses() {
    if (!_codeWriter) _codeWriter = std::make_shared<CodeWriters::CSharpCodeWriter>();
    if (_explicitDeserialization && !dynamic_cast<const CodeWriters::CSharpCodeWriter*>(_codeWriter.get()))
        throw platform::ArgumentException(
            "Explicit deserialization is obsolete and is only supported by the C# provider.");
    if (_used)
        throw platform::InvalidOperationException(
            "This instance of JsonClassGenerator has already been used. Please create a new instance.");

    const std::optional<std::string> targetFolder = _targetFolder;
    _used = true;
    // A secondary namespace that extends the main one names its folder by the rest.
    std::optional<std::string> secondaryFolder;
    if (_secondaryNamespace && !_useNestedClasses) {
        secondaryFolder = *_secondaryNamespace;
        if (_namespace && secondaryFolder->starts_with(*_namespace + "."))
            secondaryFolder = secondaryFolder->substr(_namespace->size() + 1);
    }
    // Names from the options that no file or folder can carry are refused before anything
    // is written, not after the files before them.
    if (targetFolder) {
        if (_mainClass) CheckedName(*_mainClass + _codeWriter->FileExtension(), false);
        if (secondaryFolder) CheckedName(*secondaryFolder, true);
        CreateFolders(*targetFolder);
    }

    const std::string_view text = SampleText();
    if (_onePass) _summary = SampleSummary::Read(*this, text);
    std::vector<const JsonValue*> samples;
    if (!_summary) samples = ReadSamples(text);
    _types.emplace();

    if (!_mainClass) throw platform::ArgumentException("MainClass is not set: the root class has no name.");
    Names().Add(*_mainClass);
    if (!_summary && samples.empty()) throw platform::ArgumentOutOfRangeException();
    // The first sample is an object either way.
    JsonTypePtr root = JsonType::Create(*this, _summary ? JsonValue::Object(nullptr, 0) : *samples.front());
    root->SetIsRoot(true);
    root->AssignName(*_mainClass);
    if (_summary)
        GenerateClass(_summary->Root(), root);
    else
        GenerateClass(samples, root);

    if (targetFolder) {
        const fs::path folder(*targetFolder);
        const std::string extension = _codeWriter->FileExtension();
        if (_explicitDeserialization && !_noHelperClass) {
            const auto helper = Properties::Resources::JsonClassHelper();
            if (!helper) throw platform::ArgumentException("The resource JsonClassHelper is missing.");
            WriteBytes(folder / "JsonClassHelper.cs", *helper);
        }
        if (_singleFile) {
            WriteClassesToFile((folder / CheckedName(*_mainClass + extension, false)).string(), *_types);
            return;
        }
        for (const JsonTypePtr& type : *_types) {
            const ClassFilePlace place = ClassFileOf(*this, *type);
            fs::path typeFolder = folder;
            if (place.folder) {
                typeFolder /= CheckedName(*place.folder, true);
                CreateFolders(typeFolder);
            }
            // The writers see which class this file holds while it is written.
            _outputClass = type.get();
            WriteClassesToFile((typeFolder / CheckedName(place.stem + extension, false)).string(), {type});
            _outputClass = nullptr;
        }
    } else if (_outputStream) {
        WriteClassesToFile(*_outputStream, *_types);
    }
}

std::string_view JsonClassGenerator::SampleText() const {
    if (!_example) throw platform::ArgumentException("Example is not set: there is no sample JSON text.");
    std::string_view text = *_example;
    // An HTTP response: the body starts at the empty line after the head.
    if (text.starts_with("HTTP/")) {
        const size_t body = text.find("\r\n\r\n");
        if (body == std::string_view::npos) throw platform::ArgumentOutOfRangeException();
        text = text.substr(body);
    }
    return text;
}

std::vector<const JsonValue*> JsonClassGenerator::ReadSamples(std::string_view text) {
    _sample = platform::json::JsonDocument::Parse(text);
    const JsonValue& root = _sample->Root();
    std::vector<const JsonValue*> samples;
    if (root.Type() == JsonTokenType::Array) {
        for (const JsonValue& item : root.Items()) {
            if (item.Type() != JsonTokenType::Object) throw platform::InvalidCastException();
            samples.push_back(&item);
        }
    } else if (root.Type() == JsonTokenType::Object) {
        samples.push_back(&root);
    } else {
        throw platform::Exception("Sample JSON must be either a JSON array, or a JSON object.");
    }
    return samples;
}

void JsonClassGenerator::WriteClassesToFile(const std::string& path, const std::vector<JsonTypePtr>& types) {
    platform::text::FileTextSink file(path, /*byteOrderMark*/ true);
    WriteClassesToFile(file, types);
    file.Close();
}

void JsonClassGenerator::WriteClassesToFile(platform::text::TextSink& sw, const std::vector<JsonTypePtr>& types) {
    bool inNamespace = false;
    bool rootNamespace = false;
    _codeWriter->WriteFileStart(*this, sw);
    for (const JsonTypePtr& type : types) {
        if (inNamespace && type->IsRoot() != rootNamespace && _secondaryNamespace) {
            _codeWriter->WriteNamespaceEnd(*this, sw, rootNamespace);
            inNamespace = false;
        }
        if (!inNamespace && _namespace) {
            _codeWriter->WriteNamespaceStart(*this, sw, type->IsRoot());
            inNamespace = true;
            rootNamespace = type->IsRoot();
        }
        _codeWriter->WriteClass(*this, sw, *type);
    }
    if (inNamespace) _codeWriter->WriteNamespaceEnd(*this, sw, rootNamespace);
    _codeWriter->WriteFileEnd(*this, sw);
}

}  // namespace Quorvel::JsonClassGenerator
