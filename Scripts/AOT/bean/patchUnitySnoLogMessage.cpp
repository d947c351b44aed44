#include "Scripts/AOT/bean/patchUnitySnoLogMessage.h"

namespace AOT::bean {

std::optional<patchUnitySnoLogMessage> patchUnitySnoLogMessage::CreateFromJSON(std::string_view jsonString) {
    return platform::json::Read<patchUnitySnoLogMessage>(jsonString);
}

std::string patchUnitySnoLogMessage::SaveToString() const { return platform::json::Write(*this); }

}  // namespace AOT::bean
