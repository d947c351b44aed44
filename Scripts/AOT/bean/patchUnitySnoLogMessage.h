#pragma once
// One step-log line for the host's log channel. A step code names the patch step and, with a third part, its
// failure (0) or success (1).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace AOT::bean {

class patchUnitySnoLogMessage {
public:
    static constexpr const char* Step_Initialize = "2_0";
    static constexpr const char* Step_Initialize_Fail = "2_0_0";
    static constexpr const char* Step_Initialize_Success = "2_0_1";
    static constexpr const char* Step_FsmUpdateVersion = "2_1";
    static constexpr const char* Step_FsmUpdateVersion_Fail = "2_1_0";
    static constexpr const char* Step_FsmUpdateVersion_Success = "2_1_1";
    static constexpr const char* Step_FsmUpdateManifest = "2_2";
    static constexpr const char* Step_FsmUpdateManifest_Fail = "2_2_0";
    static constexpr const char* Step_FsmUpdateManifest_Success = "2_2_1";
    static constexpr const char* Step_FsmCreateDownloader = "2_3";
    static constexpr const char* Step_FsmCreateDownloader_Fail = "2_3_0";
    static constexpr const char* Step_FsmCreateDownloader_Success = "2_3_1";
    static constexpr const char* Step_FsmDownloadFiles = "2_4";
    static constexpr const char* Step_FsmDownloadFiles_Fail = "2_4_0";
    static constexpr const char* Step_FsmDownloadFiles_Success = "2_4_1";
    static constexpr const char* Step_FsmClearCache = "2_5";
    static constexpr const char* Step_FsmPatchDone = "2_6";

    std::optional<std::string> eventtype;
    std::optional<std::string> logtype;
    std::optional<std::string> sno;
    std::optional<std::string> time;
    std::optional<std::string> extra;

    static constexpr auto Fields =
        platform::json::fields(&patchUnitySnoLogMessage::eventtype, "eventtype", &patchUnitySnoLogMessage::logtype,
                               "logtype", &patchUnitySnoLogMessage::sno, "sno", &patchUnitySnoLogMessage::time, "time",
                               &patchUnitySnoLogMessage::extra, "extra");

    // No record for an empty text; throws platform::SerializationException for a text that
    // is not one JSON object.
    static std::optional<patchUnitySnoLogMessage> CreateFromJSON(std::string_view jsonString);
    std::string SaveToString() const;
};

}  // namespace AOT::bean
