#pragma once
// Patch events: sent by the states of the patch flow (and the downloader's callbacks) to the
// relay and the window. Each SendEventMessage builds a new event and sends it on the event
// bus; it returns after every listener has run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/EventBus.h"
#include "platform/json/Record.h"

class PatchEventDefine {
public:
    class GetRemoteVersionFailed : public platform::events::EventMessage {
    public:
        std::optional<std::string> log;
        static void SendEventMessage(std::optional<std::string> log);
    };

    // log is never set: the event carries no text.
    class InitializeFailed : public platform::events::EventMessage {
    public:
        std::optional<std::string> log;
        static void SendEventMessage();
    };

    class PatchStatesChange : public platform::events::EventMessage {
    public:
        std::optional<std::string> Tips;
        bool init = false;
        static void SendEventMessage(std::optional<std::string> tips, bool init);
    };

    class FoundUpdateFiles : public platform::events::EventMessage {
    public:
        int32_t TotalCount = 0;
        int64_t TotalSizeBytes = 0;
        static void SendEventMessage(int32_t totalCount, int64_t totalSizeBytes);
    };

    class DownloadProgressUpdate : public platform::events::EventMessage {
    public:
        int32_t TotalDownloadCount = 0;
        int32_t CurrentDownloadCount = 0;
        int64_t TotalDownloadSizeBytes = 0;
        int64_t CurrentDownloadSizeBytes = 0;
        static void SendEventMessage(int32_t totalDownloadCount, int32_t currentDownloadCount,
                                     int64_t totalDownloadSizeBytes, int64_t currentDownloadSizeBytes);
    };

    class PackageVersionUpdateFailed : public platform::events::EventMessage {
    public:
        std::optional<std::string> log;
        static void SendEventMessage();
    };

    class PatchManifestUpdateFailed : public platform::events::EventMessage {
    public:
        std::optional<std::string> log;
        static void SendEventMessage();
    };

    class WebFileDownloadFailed : public platform::events::EventMessage {
    public:
        std::optional<std::string> FileName;
        std::optional<std::string> Error;
        static void SendEventMessage(std::optional<std::string> fileName, std::optional<std::string> error);
    };

    // The import status; its JSON text is what the host receives.
    class PatchResourceImporter : public platform::events::EventMessage {
    public:
        int32_t step = 0;
        std::optional<std::string> msg;
        int32_t totalDownloadCount = 0;
        int32_t currentDownloadCount = 0;
        int64_t totalDownloadBytes = 0;
        int64_t currentDownloadBytes = 0;
        int32_t resouceIndex = 0;  // 1: the code package's run, 2: "ResourcePackage"

        static constexpr auto Fields =
            platform::json::fields(&PatchResourceImporter::step, "step", &PatchResourceImporter::msg, "msg",
                                   &PatchResourceImporter::totalDownloadCount, "totalDownloadCount",
                                   &PatchResourceImporter::currentDownloadCount, "currentDownloadCount",
                                   &PatchResourceImporter::totalDownloadBytes, "totalDownloadBytes",
                                   &PatchResourceImporter::currentDownloadBytes, "currentDownloadBytes",
                                   &PatchResourceImporter::resouceIndex, "resouceIndex");

        static void SendEventMessage(int32_t step, std::optional<std::string> msg, int32_t totalDownloadCount,
                                     int32_t currentDownloadCount, int64_t totalDownloadBytes,
                                     int64_t currentDownloadBytes, int32_t resouceIndex);
        std::string SaveToString() const;
    };

    // A step-log line: step is a step code of patchUnitySnoLogMessage.
    class FsmNodeLoadSno : public platform::events::EventMessage {
    public:
        std::optional<std::string> step;
        std::optional<std::string> log;
        // The text comes first, the step code second, unlike the fields.
        static void SendEventMessage(std::optional<std::string> log, std::optional<std::string> step);
    };
};
