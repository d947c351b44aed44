#pragma once
// One GET on the process-wide curl multi handle (TransferDriver). The concrete kinds keep the
// body in memory (HttpRequest) or write it to a file (FileDownload). A transfer is owned by
// whoever holds it; destroying it removes it from the multi handle, whatever its state.
#include "platform/engine/Waitable.h"
#include "platform/http/Result.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::http {

class TransferDriver;

// The schemes a redirect of a request for `url` may lead to: an https request stays on https,
// an http request may go on to http or https (curl's list form).
const char* RedirectProtocols(std::string_view url);

class Transfer : public engine::Waitable {
public:
    ~Transfer() override;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool IsDone() const override { return _result != Result::InProgress; }
    Result GetResult() const { return _result; }
    // Empty on success; otherwise what went wrong ("HTTP/1.1 404 Not Found" for a status).
    const std::string& Error() const { return _error; }
    long ResponseCode() const { return _responseCode; }
    const std::string& Url() const { return _url; }
    bool Started() const { return _started; }
    // Connection set-ups begun: one more for each that was lost and made afresh.
    int ConnectTries() const { return _started ? 1 + _connectRetries : 0; }

    // Ends a transfer in flight as a connection error "Request aborted". The completion
    // callback is not called: whoever aborts knows.
    void Abort();

protected:
    explicit Transfer(std::string url);

    // Adds the transfer to the multi handle. `timeout` bounds the whole transfer (zero: none);
    // `stall` fails it after that long without a received byte (zero: never). `inTurn` for
    // transfers started in bursts to one host: their connections are set up one after another.
    void StartTransfer(std::chrono::milliseconds timeout, std::chrono::milliseconds stall, bool inTurn = false);
    // Ends a transfer that could not even start; its completion is delivered by the driver's
    // next pass, never inside the starting call.
    void FailBeforeStart(Result result, std::string error);

    // A part of the body; returns false to stop the transfer as a data-processing error with
    // the text given by SetDataError.
    virtual bool OnBody(const char* data, std::size_t size) = 0;
    // After the result is known and before the completion callback; may still change it.
    virtual void OnFinished() {}
    virtual void InvokeCompletion() = 0;
    // Progress since the last report (called between curl passes, never inside curl).
    virtual void ReportProgress() {}

    void SetDataError(std::string error) { _dataError = std::move(error); }
    void SetOutcome(Result result, std::string error) {
        _result = result;
        _error = std::move(error);
    }
    // Whether the response seen so far has an error status (its body is the server's page).
    bool ErrorStatus() const;

private:
    friend class TransferDriver;
    void Complete(int curlCode);
    bool Stalled(std::chrono::steady_clock::time_point now) const;
    void CompleteStalled();
    // When the connection set-up of the current try counts as lost (its SYN dropped, e.g. by
    // a server's full listen queue); max() once connected, after any byte, or out of retries.
    // Each retry waits twice as long as the one before.
    std::chrono::steady_clock::time_point ConnectDeadline(std::chrono::steady_clock::duration limit) const;
    // Makes the try again with a fresh connection; false when the whole-transfer time-out
    // leaves no room for it.
    bool PrepareConnectRetry();
    // The TCP connect time of a finished transfer that opened a connection, else zero.
    std::chrono::microseconds ConnectTime() const;
    static std::size_t WriteThunk(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t HeaderThunk(char* data, std::size_t size, std::size_t count, void* self);

    std::string _url;
    void* _easy = nullptr;
    char _errorBuffer[256] = {};
    std::string _statusLine;
    std::string _dataError;
    std::string _error;
    Result _result = Result::InProgress;
    long _responseCode = 0;
    std::chrono::milliseconds _timeout{0};
    std::chrono::milliseconds _stall{0};
    std::chrono::steady_clock::time_point _lastData;
    std::chrono::steady_clock::time_point _begun;     // of the transfer
    std::chrono::steady_clock::time_point _tryBegun;  // of the current connection try
    int _connectRetries = 0;
    bool _received = false;  // any header or body byte
    bool _started = false;
    bool _registered = false;
};

}  // namespace platform::http
