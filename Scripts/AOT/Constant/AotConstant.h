#pragma once

namespace AOT::Constant {

class AotConstant {
public:
    // Preference key of the last fetched package version.
    static constexpr const char* ANDROID_PACKAGE_VERSION = "AndroidPackageVersion";
};

}  // namespace AOT::Constant
