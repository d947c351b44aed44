#pragma once
// The program's answer to "does this bundle ship inside the application?". The manager
// takes a bundle for which it answers true from the built-in files instead of its cache or
// the network.
#include <string>

namespace platform::assets {

class BuiltinQueryService {
public:
    virtual ~BuiltinQueryService() = default;
    virtual bool Query(const std::string& packageName, const std::string& fileName, const std::string& fileCRC) = 0;
};

}  // namespace platform::assets
