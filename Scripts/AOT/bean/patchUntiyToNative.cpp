#include "Scripts/AOT/bean/patchUntiyToNative.h"

namespace AOT::bean {

std::optional<patchUntiyToNative> patchUntiyToNative::CreateFromJSON(std::string_view jsonString) {
    return platform::json::Read<patchUntiyToNative>(jsonString);
}

std::string patchUntiyToNative::SaveToString() const { return platform::json::Write(*this); }

}  // namespace AOT::bean
