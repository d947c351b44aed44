#include "Scripts/AOT/bean/ResourceImporterBean.h"

namespace AOT::bean {

std::optional<ResourceImporterBean> ResourceImporterBean::CreateFromJSON(std::string_view jsonString) {
    return platform::json::Read<ResourceImporterBean>(jsonString);
}

std::string ResourceImporterBean::SaveToString() const { return platform::json::Write(*this); }

}  // namespace AOT::bean
