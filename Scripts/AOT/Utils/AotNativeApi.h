#pragma once

namespace AOT::Utils {

// API keys of the host bridge; the host's answer carries the key of its request.
class AotNativeApi {
public:
    static constexpr const char* APP_API_REMOTE_VERSION = "app.api.remote.version";
    static constexpr const char* APP_API_DOWNLOAD_STATUS = "app.api.download.status";
    static constexpr const char* APP_API_RESIMPORTER_STATUS = "app.api.resImporter.status";
    static constexpr const char* APP_SYS_KIBANA_LOG = "app.sys.kibana.log";
    static constexpr const char* APP_API_MOD_BASE_INFO = "app.api.modBaseInfo";
};

}  // namespace AOT::Utils
