#pragma once
// Compiles C# sources with mcs against Newtonsoft.Json and runs the result under mono.
// Tests that need these tools skip when they are missing (and fail under CI):
//   auto mono = testsupport::MonoToolchain::Find();
//   if (!mono) AOT_TOOLCHAIN_MISSING(testsupport::MonoToolchain::MissingReason());
#include "tests/support/Process.h"
#include "tests/support/Toolchain.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testsupport {

// A stand-in for the engine's plain-record JSON serializer, which generated C# classes call
// ("JsonUtility.FromJson<T>", "JsonUtility.ToJson"), built over Newtonsoft.Json.
inline constexpr std::string_view kEngineStubSource =
    R"cs(// Engine stand-in for compiling and running generated classes outside the engine.
using Newtonsoft.Json;

namespace UnityEngine
{
    public static class JsonUtility
    {
        public static T FromJson<T>(string json)
        {
            return JsonConvert.DeserializeObject<T>(json);
        }

        public static string ToJson(object obj)
        {
            return JsonConvert.SerializeObject(obj);
        }

        public static string ToJson(object obj, bool prettyPrint)
        {
            return JsonConvert.SerializeObject(obj, prettyPrint ? Formatting.Indented : Formatting.None);
        }
    }
}
)cs";

// One C# source: a file on disk, or a text written into the build folder under `name`.
struct CSharpSource {
    std::filesystem::path file;
    std::string name;
    std::string text;

    static CSharpSource File(std::filesystem::path path) { return {std::move(path), {}, {}}; }
    static CSharpSource Text(std::string name, std::string text) { return {{}, std::move(name), std::move(text)}; }
};

struct CSharpBuild {
    enum class Kind { Exe, Library };

    Kind kind = Kind::Exe;
    std::string assemblyName = "Program";
    std::vector<CSharpSource> sources;
    bool engineStub = false;                        // add kEngineStubSource
    std::vector<std::filesystem::path> references;  // further libraries besides Newtonsoft.Json
    std::vector<std::string> flags;                 // further mcs flags
    std::string languageVersion = "7";              // generated code must stay within C# 7
};

struct CSharpCompileResult {
    bool ok = false;
    std::filesystem::path assembly;  // the exe or dll, in the build folder
    ProcessResult compiler;          // exit code and messages of mcs

    std::string Messages() const { return compiler.Output(); }
};

class MonoToolchain {
public:
    std::filesystem::path mcs;
    std::filesystem::path mono;
    std::filesystem::path newtonsoftJson;

    // The tools when all three are on this machine.
    static std::optional<MonoToolchain> Find() {
        auto mcs = FindProgram("mcs");
        auto mono = FindProgram("mono");
        auto json = FindNewtonsoftJson();
        if (!mcs || !mono || !json) return std::nullopt;
        return MonoToolchain{*mcs, *mono, *json};
    }

    static std::string MissingReason() {
        std::string missing;
        if (!FindProgram("mcs")) missing += " mcs";
        if (!FindProgram("mono")) missing += " mono";
        if (!FindNewtonsoftJson()) missing += " Newtonsoft.Json.dll";
        return "not installed:" + missing + " (scripts/install-deps installs them)";
    }

    // Newtonsoft.Json.dll as Debian's libnewtonsoft-json-cil-dev installs it (or the GAC copy).
    static std::optional<std::filesystem::path> FindNewtonsoftJson() {
        std::error_code ec;
        if (const char* overridePath = std::getenv("AOT_NEWTONSOFT_JSON")) {
            if (std::filesystem::is_regular_file(overridePath, ec)) return std::filesystem::path(overridePath);
        }
        // /usr/lib/cli/Newtonsoft.Json-<version>/ is the copy the -dev package links against;
        // the GAC holds the same assembly under its version folder.
        auto newest = [&](const std::filesystem::path& root,
                          std::string_view folderPrefix) -> std::optional<std::filesystem::path> {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
                std::filesystem::path candidate = entry.path() / "Newtonsoft.Json.dll";
                if (entry.path().filename().string().starts_with(folderPrefix) &&
                    std::filesystem::is_regular_file(candidate, ec))
                    found.push_back(candidate);
            }
            if (found.empty()) return std::nullopt;
            std::sort(found.begin(), found.end());
            return found.back();
        };
        if (auto cli = newest("/usr/lib/cli", "Newtonsoft.Json")) return cli;
        return newest("/usr/lib/mono/gac/Newtonsoft.Json", "");
    }

    // Compiles the build into `folder` (which must exist). Text sources and a copy of
    // Newtonsoft.Json.dll are written there, so the result runs from that folder alone.
    CSharpCompileResult Compile(const CSharpBuild& build, const std::filesystem::path& folder) const {
        CSharpCompileResult result;
        std::error_code ec;
        std::filesystem::copy_file(newtonsoftJson, folder / "Newtonsoft.Json.dll",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            result.compiler.err = "cannot copy " + newtonsoftJson.string() + ": " + ec.message();
            return result;
        }
        std::vector<std::filesystem::path> files;
        auto writeText = [&](const std::string& name, std::string_view text) {
            std::filesystem::path path = folder / name;
            std::ofstream(path, std::ios::binary) << text;
            files.push_back(path);
        };
        for (const CSharpSource& source : build.sources) {
            if (!source.file.empty())
                files.push_back(std::filesystem::absolute(source.file));
            else
                writeText(source.name, source.text);
        }
        if (build.engineStub) writeText("EngineStub.cs", kEngineStubSource);

        result.assembly = folder / (build.assemblyName + (build.kind == CSharpBuild::Kind::Exe ? ".exe" : ".dll"));
        std::vector<std::string> args = {
            build.kind == CSharpBuild::Kind::Exe ? "-target:exe" : "-target:library",
            "-nologo",
            "-langversion:" + build.languageVersion,
            "-out:" + result.assembly.string(),
            "-r:" + (folder / "Newtonsoft.Json.dll").string(),
            "-r:System.Numerics.dll",
        };
        for (const auto& reference : build.references) args.push_back("-r:" + reference.string());
        args.insert(args.end(), build.flags.begin(), build.flags.end());
        for (const auto& file : files) args.push_back(file.string());
        // The compiler's messages in one fixed language, whatever the machine's locale.
        ProcessOptions options;
        options.workingDirectory = folder;
        options.environment = {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}};
        result.compiler = RunProcess(mcs, args, options);
        result.ok = result.compiler.Succeeded() && std::filesystem::exists(result.assembly, ec);
        return result;
    }

    // Runs an exe under mono with the locale set to `culture` (a name such as "en-US" or
    // "de-DE"; mono takes its current culture from it). Programs that depend on the culture
    // should still set it themselves.
    ProcessResult Run(const std::filesystem::path& exe, const std::vector<std::string>& args = {},
                      std::string_view culture = "en-US", std::string input = {}) const {
        std::string locale(culture);
        std::replace(locale.begin(), locale.end(), '-', '_');
        locale += ".UTF-8";
        std::vector<std::string> all = {"--debug", exe.string()};
        all.insert(all.end(), args.begin(), args.end());
        ProcessOptions options;
        options.workingDirectory = exe.parent_path();
        options.environment = {{"LANG", locale}, {"LC_ALL", locale}, {"MONO_ENV_OPTIONS", ""}};
        options.input = std::move(input);
        return RunProcess(mono, all, options);
    }
};

}  // namespace testsupport
