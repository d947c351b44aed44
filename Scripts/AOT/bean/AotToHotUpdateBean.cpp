#include "Scripts/AOT/bean/AotToHotUpdateBean.h"

namespace AOT::bean {

std::optional<AotToHotUpdateBean> AotToHotUpdateBean::CreateFromJSON(std::string_view jsonString) {
    return platform::json::Read<AotToHotUpdateBean>(jsonString);
}

std::string AotToHotUpdateBean::SaveToString() const { return platform::json::Write(*this); }

}  // namespace AOT::bean
