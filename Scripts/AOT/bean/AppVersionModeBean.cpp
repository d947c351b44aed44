#include "Scripts/AOT/bean/AppVersionModeBean.h"

namespace AOT::bean {

std::optional<AppVersionModeBean> AppVersionModeBean::CreateFromJSON(std::string_view jsonString) {
    return platform::json::Read<AppVersionModeBean>(jsonString);
}

std::string AppVersionModeBean::SaveToString() const { return platform::json::Write(*this); }

}  // namespace AOT::bean
