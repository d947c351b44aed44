#include "Scripts/AOT/bean/PatchModeBasenInfo.h"

namespace AOT::bean {

std::optional<PatchModeBasenInfo> PatchModeBasenInfo::CreateFromJSON(std::string_view jsonString) {
    return platform::json::Read<PatchModeBasenInfo>(jsonString);
}

std::string PatchModeBasenInfo::SaveToString() const { return platform::json::Write(*this); }

}  // namespace AOT::bean
