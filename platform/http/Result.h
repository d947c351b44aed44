#pragma once
// How an HTTP transfer ended.
namespace platform::http {

enum class Result {
    InProgress,
    Success,
    ConnectionError,     // no response: refused, DNS, TLS, time-out, stall, cut body, aborted
    ProtocolError,       // a response with status 400 or above
    DataProcessingError  // the response arrived but could not be kept (file write, size limit)
};

const char* ResultName(Result result);

}  // namespace platform::http
