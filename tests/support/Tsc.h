#pragma once
// Type-checks TypeScript files with the project's pinned compiler (node_modules/.bin/tsc,
// installed by scripts/install-deps from package-lock.json). Tests skip when it is missing
// (and fail under CI):
//   auto tsc = testsupport::TypeScriptCompiler::Find();
//   if (!tsc) AOT_TOOLCHAIN_MISSING(testsupport::TypeScriptCompiler::MissingReason());
#include "tests/support/Process.h"
#include "tests/support/Toolchain.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#ifndef AOT_SOURCE_DIR
#error "Tsc.h needs AOT_SOURCE_DIR (the tests' CMake file defines it)"
#endif

namespace testsupport {

struct TypeScriptOptions {
    // Generated interfaces are declarations only; the checks that matter are names and types.
    bool strict = false;
    std::string target = "ES2017";
};

class TypeScriptCompiler {
public:
    std::filesystem::path tsc;

    // AOT_TSC names another copy of the pinned compiler (a checkout without node_modules).
    static std::filesystem::path Expected() {
        if (const char* overridePath = std::getenv("AOT_TSC")) return overridePath;
        return std::filesystem::path(AOT_SOURCE_DIR) / "node_modules" / ".bin" / "tsc";
    }

    static std::optional<TypeScriptCompiler> Find() {
        std::error_code ec;
        if (!std::filesystem::exists(Expected(), ec) || !FindProgram("node")) return std::nullopt;
        return TypeScriptCompiler{Expected()};
    }

    static std::string MissingReason() {
        if (!FindProgram("node")) return "node is not installed";
        return Expected().string() + " is missing (run scripts/install-deps, which runs npm ci)";
    }

    // "Version 5.9.3"
    std::string Version() const {
        ProcessResult r = RunProcess(tsc, {"--version"});
        std::string v = r.out;
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        return v;
    }

    // Checks `files` together as one program, without emitting anything. A tsconfig.json
    // written into `folder` fixes the options, so that no type packages of the surroundings
    // (node_modules/@types) join in. Exit code 0 means no error; the messages are in `out`.
    ProcessResult Check(const std::vector<std::filesystem::path>& files, const std::filesystem::path& folder,
                        const TypeScriptOptions& options = {}) const {
        std::string list;
        for (const auto& file : files) {
            if (!list.empty()) list += ", ";
            list += JsonString(std::filesystem::absolute(file).string());
        }
        std::string config =
            "{\n"
            "  \"compilerOptions\": {\n"
            "    \"noEmit\": true,\n"
            "    \"pretty\": false,\n"
            "    \"strict\": " +
            std::string(options.strict ? "true" : "false") +
            ",\n"
            "    \"target\": " +
            JsonString(options.target) +
            ",\n"
            "    \"types\": [],\n"
            "    \"skipLibCheck\": true\n"
            "  },\n"
            "  \"files\": [" +
            list +
            "]\n"
            "}\n";
        std::filesystem::path configPath = folder / "tsconfig.json";
        std::ofstream(configPath, std::ios::binary) << config;
        ProcessOptions run;
        run.workingDirectory = folder;
        return RunProcess(tsc, {"-p", configPath.string()}, run);
    }

    // Writes the texts into `folder` under their names and checks them together.
    ProcessResult CheckTexts(const std::vector<std::pair<std::string, std::string>>& texts,
                             const std::filesystem::path& folder, const TypeScriptOptions& options = {}) const {
        std::vector<std::filesystem::path> files;
        for (const auto& [name, text] : texts) {
            files.push_back(folder / name);
            std::ofstream(files.back(), std::ios::binary) << text;
        }
        return Check(files, folder, options);
    }

private:
    static std::string JsonString(std::string_view text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }
};

}  // namespace testsupport
