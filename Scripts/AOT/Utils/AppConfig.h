#pragma once

namespace AOT::Utils {

// The debug flag of the launcher: true in debug packages, false in release packages.
class AppConfig {
public:
    static bool isDebug() { return debug; }
    static void SetDebug(bool isDebug) { debug = isDebug; }

private:
    static inline bool debug = false;
};

}  // namespace AOT::Utils
