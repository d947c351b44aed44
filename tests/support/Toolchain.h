#pragma once
// What a test does when a compiler of generated code (mono, mcs, node, tsc) is not here: on a
// developer's machine it skips with the reason; under CI (CI=true) it fails, so that a run that
// checked nothing cannot pass as green.
//   if (!mono) AOT_TOOLCHAIN_MISSING(testsupport::MonoToolchain::MissingReason());
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

inline bool ToolchainRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace testsupport

#define AOT_TOOLCHAIN_MISSING(reason)                                                    \
    do {                                                                                 \
        if (::testsupport::ToolchainRequired())                                          \
            GTEST_FAIL() << (reason) << " (CI=true: every toolchain must be installed)"; \
        else                                                                             \
            GTEST_SKIP() << (reason);                                                    \
    } while (false)
