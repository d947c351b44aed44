#pragma once
// Platform predicates fixed when the system is built. The system is built for Android,
// whatever machine builds it; the release and debug package flags are not set by this build.
#include <string>

namespace AOT::Utils {

class PlatformUtils {
public:
    static constexpr bool IsAndroid() { return true; }
    static constexpr bool IsiOS() { return false; }
    static constexpr bool IsPC() { return false; }
    static constexpr bool IsWebGL() { return false; }
    static constexpr bool IsEditor() { return false; }
    static constexpr bool IsReleasePackage() { return false; }
    static constexpr bool IsDebugPackage() { return false; }

    // The platform segment of the version file's address.
    static std::string getPlatformName() { return "Android"; }
};

}  // namespace AOT::Utils
