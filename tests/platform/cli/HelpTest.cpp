// --help of every program: exit code 0, every option on one line with its description, and
// the notes on options that work only with others.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/BadInput.h"

namespace programs {
namespace {

struct Help {
    std::string program;
    std::vector<std::string> options;
    std::vector<std::string> notes;
};

TEST(ProgramHelp, ListsEveryOptionOnOneLineAndWhatWorksOnlyWithOthers) {
    const Help helps[] = {
        {"apps/aot-launcher",
         {"--scene", "--data", "--builtin", "--persistent", "--resources", "--host", "--ui", "--max-seconds"},
         {"--host stdio: only under", "3 --max-seconds reached"}},
        {"apps/jsonclassgen",
         {"SAMPLE", "--main-class", "--out", "--lang", "--namespace", "--secondary-namespace", "--properties",
          "--internal", "--explicit", "--no-helper", "--pascal-case", "--nested", "--obfuscation", "--single-file",
          "--nullable", "--examples"},
         {"--explicit only with --lang cs", "--no-helper only with --explicit and --out",
          "--single-file only with --out"}},
        {"tools/package-builder",
         {"--package", "--pipeline", "--version", "--source", "--out", "--encrypt", "--builtin-manifest"},
         {"--encrypt works only with --pipeline BuiltinBuildPipeline"}},
        {"tools/cdn-serve", {"--root", "--port"}, {"listening on 127.0.0.1:PORT"}},
        {"tools/host-sim",
         {"--app-version", "--release", "--package-version", "--predownload", "--confirm", "--object", "command"},
         {"--confirm ask needs a controlling terminal", "the launcher's"}},
    };
    for (const Help& help : helps) {
        SCOPED_TRACE(help.program);
        const auto run = testsupport::RunProcess(Program(help.program), {"--help"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The option lines: up to the empty line after "Options:", where the notes begin.
        std::vector<std::string> lines;
        std::istringstream text(run.out);
        bool options = false;
        for (std::string line; std::getline(text, line);) {
            if (line == "Options:") options = true;
            if (options && line.empty()) break;
            lines.push_back(line);
        }
        for (const std::string& option : help.options) {
            size_t found = 0;
            for (const std::string& line : lines) {
                if (line.rfind("  " + option + " ", 0) != 0) continue;
                ++found;
                // The description follows on the same line, after the name column.
                EXPECT_NE(line.find("  ", option.size() + 2), std::string::npos) << line;
                EXPECT_GT(line.find_last_not_of(' '), line.find("  ", option.size() + 2) + 1) << line;
            }
            EXPECT_EQ(found, 1u) << option << " in\n" << run.out;
        }
        // No description is pushed to a line of its own.
        for (const std::string& line : lines) EXPECT_NE(line.rfind("      ", 0), 0u) << line;
        for (const std::string& note : help.notes) EXPECT_NE(run.out.find(note), std::string::npos) << note;
    }
}

}  // namespace
}  // namespace programs
