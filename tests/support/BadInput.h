#pragma once
// A table of bad command lines and bad inputs for one program: the exit code each must give,
// and what its one error line must say (the file or the option, and the cause).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace programs {

struct BadInput {
    std::string name;
    std::vector<std::string> args;
    int exitCode;
    std::vector<std::string> says;  // each a part of the error line
    std::string input = {};         // standard input
};

inline std::filesystem::path Program(const std::string& path) { return std::filesystem::path(AOT_BINARY_DIR) / path; }

// Every case ends with its exit code and one line "PROGRAM: ..." on standard error.
inline void ExpectRefusals(const std::string& program, const std::filesystem::path& binary,
                           const std::vector<BadInput>& cases) {
    for (const BadInput& c : cases) {
        SCOPED_TRACE(program + ": " + c.name);
        testsupport::ProcessOptions options;
        options.input = c.input;
        const auto run = testsupport::RunProcess(binary, c.args, options);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err.rfind(program + ": ", 0), 0u) << run.err;
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
        for (const std::string& part : c.says)
            EXPECT_NE(run.err.find(part), std::string::npos) << part << " in " << run.err;
    }
}

}  // namespace programs
