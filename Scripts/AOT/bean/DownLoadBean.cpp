#include "Scripts/AOT/bean/DownLoadBean.h"

namespace AOT::bean {

std::optional<DownLoadBean> DownLoadBean::CreateFromJSON(std::string_view jsonString) {
    return platform::json::Read<DownLoadBean>(jsonString);
}

std::string DownLoadBean::SaveToString() const { return platform::json::Write(*this); }

}  // namespace AOT::bean
