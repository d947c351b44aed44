#include "platform/http/Transfer.h"

#include "platform/http/TransferDriver.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform::http {

const char* ResultName(Result result) {
    switch (result) {
        case Result::InProgress: return "in progress";
        case Result::Success: return "success";
        case Result::ConnectionError: return "connection error";
        case Result::ProtocolError: return "protocol error";
        case Result::DataProcessingError: return "data processing error";
    }
    return "unknown";
}

const char* RedirectProtocols(std::string_view url) {
    constexpr std::string_view https = "https://";
    bool secure = url.size() >= https.size();
    for (std::size_t i = 0; secure && i < https.size(); ++i)
        secure = std::tolower(static_cast<unsigned char>(url[i])) == https[i];
    return secure ? "https" : "http,https";
}

Transfer::Transfer(std::string url) : _url(std::move(url)) {}

Transfer::~Transfer() {
    TransferDriver::Instance().Remove(*this);
    if (_easy) curl_easy_cleanup(_easy);
}

void Transfer::StartTransfer(std::chrono::milliseconds timeout, std::chrono::milliseconds stall, bool inTurn) {
    if (_started) return;
    _started = true;
    _easy = curl_easy_init();
    if (!_easy) {
        FailBeforeStart(Result::ConnectionError, "Cannot create a transfer");
        return;
    }
    // curl takes the address as a C string: a NUL would cut it, and no control character
    // belongs in an address at all.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    if (std::any_of(_url.begin(), _url.end(), control)) {
        FailBeforeStart(Result::ConnectionError, "The address holds a control character");
        return;
    }
    CURL* easy = _easy;
    curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Only the web protocols: an address from outside must never reach a file or a shell.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never downgrades: an https request stays on https.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(_url));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::WriteThunk);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Large reads: fewer passes through the write callback per megabyte (the curl tool's own
    // default is 100 KiB; libcurl's 16 KiB costs throughput on big files).
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    // In turn: while a new connection to the host has not yet shown what it speaks, wait for
    // it (and share it where the protocol multiplexes) instead of opening another at the same
    // instant. A burst of simultaneous connects overflows a plain server's short listen queue,
    // and each SYN dropped there costs the kernel's second before it is resent.
    if (inTurn) curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::HeaderThunk);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    _timeout = timeout;
    if (timeout.count() > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // The stall watch is the driver's: curl's low-speed check averages over several seconds,
    // so a transfer that stops after a fast start would live on for too long.
    _stall = stall;
    _lastData = _begun = _tryBegun = std::chrono::steady_clock::now();
    if (!TransferDriver::Instance().Add(*this)) FailBeforeStart(Result::ConnectionError, "Cannot start the transfer");
}

void Transfer::FailBeforeStart(Result result, std::string error) {
    _started = true;
    SetOutcome(result, std::move(error));
    TransferDriver::Instance().Defer(*this);
}

void Transfer::Abort() {
    if (_result != Result::InProgress) return;
    TransferDriver::Instance().Remove(*this);
    SetOutcome(Result::ConnectionError, "Request aborted");
    OnFinished();
}

bool Transfer::ErrorStatus() const {
    long code = 0;
    if (_easy) curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &code);
    return code >= 400;
}

bool Transfer::Stalled(std::chrono::steady_clock::time_point now) const {
    return _stall.count() > 0 && now - _lastData > _stall;
}

namespace {
// The kernel resends a lost SYN only after a second; a few fresh tries bound the loss sooner.
constexpr int kMaxConnectRetries = 3;
}  // namespace

std::chrono::steady_clock::time_point Transfer::ConnectDeadline(std::chrono::steady_clock::duration limit) const {
    auto never = std::chrono::steady_clock::time_point::max();
    if (_received || _connectRetries >= kMaxConnectRetries || !_easy) return never;
    curl_off_t lookup = 0, connect = 0;
    curl_easy_getinfo(_easy, CURLINFO_NAMELOOKUP_TIME_T, &lookup);
    curl_easy_getinfo(_easy, CURLINFO_CONNECT_TIME_T, &connect);
    // Still resolving (a fresh try would start that over) or connected already.
    if (lookup <= 0 || connect > 0) return never;
    return _tryBegun + std::chrono::microseconds(lookup) + limit * (1 << _connectRetries);
}

bool Transfer::PrepareConnectRetry() {
    auto now = std::chrono::steady_clock::now();
    if (_timeout.count() > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(_begun + _timeout - now);
        if (left.count() <= 0) return false;
        curl_easy_setopt(_easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    }
    ++_connectRetries;
    _tryBegun = now;
    return true;
}

std::chrono::microseconds Transfer::ConnectTime() const {
    long connects = 0;
    curl_off_t lookup = 0, connect = 0;
    curl_easy_getinfo(_easy, CURLINFO_NUM_CONNECTS, &connects);
    curl_easy_getinfo(_easy, CURLINFO_NAMELOOKUP_TIME_T, &lookup);
    curl_easy_getinfo(_easy, CURLINFO_CONNECT_TIME_T, &connect);
    if (connects <= 0 || connect <= lookup) return std::chrono::microseconds{0};
    return std::chrono::microseconds(connect - lookup);
}

void Transfer::CompleteStalled() {
    SetOutcome(Result::ConnectionError, "No data received for " + std::to_string(_stall.count()) + " ms");
    OnFinished();
    InvokeCompletion();  // may destroy this object: nothing after it
}

void Transfer::Complete(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &_responseCode);
    if (code == CURLE_OK) {
        if (_responseCode >= 400) {
            std::string text = _statusLine.empty() ? "HTTP " + std::to_string(_responseCode) : _statusLine;
            SetOutcome(Result::ProtocolError, std::move(text));
        } else {
            SetOutcome(Result::Success, {});
        }
    } else if (code == CURLE_WRITE_ERROR && !_dataError.empty()) {
        SetOutcome(Result::DataProcessingError, _dataError);
    } else {
        std::string text = _errorBuffer[0] ? std::string(_errorBuffer) : std::string(curl_easy_strerror(code));
        SetOutcome(Result::ConnectionError, std::move(text));
    }
    OnFinished();
    InvokeCompletion();  // may destroy this object: nothing after it
}

std::size_t Transfer::WriteThunk(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::size_t bytes = size * count;
    transfer->_lastData = std::chrono::steady_clock::now();
    transfer->_received = true;
    return transfer->OnBody(data, bytes) ? bytes : 0;
}

std::size_t Transfer::HeaderThunk(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    std::size_t bytes = size * count;
    transfer->_lastData = std::chrono::steady_clock::now();
    transfer->_received = true;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // The last status line wins: redirects and interim responses come before it.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
        transfer->_statusLine.assign(line);
    }
    return bytes;
}

}  // namespace platform::http
