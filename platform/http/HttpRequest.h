#pragma once
// An HTTP GET whose body is kept as text: the version fetch and the manifest fetch. Created
// unsent, sent once; a routine waits for it through its shared_ptr. Whoever holds the
// shared_ptr owns the transfer, so a reset of the layers above does not cut it off.
#include "platform/http/Transfer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace platform::http {

class HttpRequest final : public Transfer {
    struct Tag {};

public:
    HttpRequest(Tag, std::string url) : Transfer(std::move(url)) {}
    static std::shared_ptr<HttpRequest> Get(std::string url) {
        return std::make_shared<HttpRequest>(Tag{}, std::move(url));
    }

    // Bounds the whole request; by default there is none. Takes effect at Send.
    void SetTimeout(std::chrono::milliseconds timeout) { _timeout = timeout; }
    // Called once when the request ends (not after Abort), inside the driver's pass.
    void OnComplete(std::function<void(HttpRequest&)> callback) { _onComplete = std::move(callback); }
    // Starts the transfer; a second call does nothing.
    void Send() { StartTransfer(_timeout, std::chrono::milliseconds{0}); }

    // The body as received (also the server's page of an error status).
    const std::string& Text() const { return _body; }

private:
    bool OnBody(const char* data, std::size_t size) override {
        _body.append(data, size);
        return true;
    }
    void InvokeCompletion() override {
        auto callback = std::move(_onComplete);
        _onComplete = nullptr;
        if (callback) callback(*this);
    }

    std::chrono::milliseconds _timeout{0};
    std::function<void(HttpRequest&)> _onComplete;
    std::string _body;
};

}  // namespace platform::http
