#include "Scripts/AOT/bean/PatchNativeToUnityData.h"

namespace AOT::bean {

std::optional<PatchNativeToUnityData> PatchNativeToUnityData::CreateFromJSON(std::string_view jsonString) {
    return platform::json::Read<PatchNativeToUnityData>(jsonString);
}

std::string PatchNativeToUnityData::SaveToString() const { return platform::json::Write(*this); }

}  // namespace AOT::bean
