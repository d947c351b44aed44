#include "Plugins/ProtocolTools/VantrelLib/ClassNameRegistry.h"

#include "platform/text/Unicode.h"

namespace Quorvel::JsonClassGenerator {

void ClassNameRegistry::Add(const std::string& name) {
    if (_names.insert(name).second) _upper.insert(platform::text::ToUpper(platform::text::ToUtf16(name)));
}

bool ClassNameRegistry::IsTaken(std::string_view name) const {
    return _upper.contains(platform::text::ToUpper(platform::text::ToUtf16(name)));
}

void ClassNameRegistry::Clear() {
    _names.clear();
    _upper.clear();
}

}  // namespace Quorvel::JsonClassGenerator
