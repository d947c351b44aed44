/*
 * Runs HTTP requests over real loopback sockets and checks their result, status code, error text
 * and body. Most tests use the suite's server, with faults set per file; connection failures come
 * from a closed port and from a listener whose queue is full. A request is created, given its
 * callback or timeout, sent, and then driven until it is done. An answer with status 400 or more
 * is a protocol error, while a request that gets no usable answer is a connection error. The
 * transfer driver is shared, so the tests on chaining and aborting also count its active
 * transfers.
 */
#include "platform/http/HttpRequest.h"

#include "platform/http/TransferDriver.h"
#include "tests/support/HttpTestServer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::http::HttpRequest;
using platform::http::Result;
using platform::http::TransferDriver;

namespace {

class HttpRequestTest : public httptest::ServerSuite {
protected:
    // Returns when the request is done, whether it succeeded or not. Tests that set a timeout or a
    // callback, or look at the request in flight, build it themselves.
    static std::shared_ptr<HttpRequest> Fetch(const std::string& url) {
        auto request = HttpRequest::Get(url);
        request->Send();
        DriveUntil([&] { return request->IsDone(); });
        return request;
    }
};

// A loopback port on which nothing listens.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, which asks the kernel to choose a free one; getsockname then
    // tells which it was.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The socket never listened, so a connection to the port is refused. The number is no longer
    // reserved after this, so the caller should use it at once.
    close(fd);
    return ntohs(address.sin_port);
}

TEST_F(HttpRequestTest, GetDeliversBodyAndStatus) {
    auto request = HttpRequest::Get(Url("hello.txt"));
    EXPECT_FALSE(request->IsDone());
    // InProgress also covers a request that has not been sent yet.
    EXPECT_EQ(request->GetResult(), Result::InProgress);
    request->Send();
    DriveUntil([&] { return request->IsDone(); });
    EXPECT_EQ(request->GetResult(), Result::Success);
    EXPECT_EQ(request->Text(), "hello, world");
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Error(), "");
}

struct StatusCase {
    const char* file;
    const char* fault;
    long code;
    const char* error;
};

class HttpStatusTest : public HttpRequestTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(HttpStatusTest, StatusOf400OrMoreIsAProtocolErrorNamingIt) {
    const auto& param = GetParam();
    if (*param.fault) Server()->SetFault(param.file, param.fault);
    auto request = Fetch(Url(param.file));
    EXPECT_EQ(request->GetResult(), Result::ProtocolError);
    EXPECT_EQ(request->ResponseCode(), param.code);
    EXPECT_EQ(request->Error(), param.error);
    EXPECT_TRUE(request->IsDone());
}

// The error text is compared whole and must equal the status line. Test names are built from the
// code, as in "Status404", so two cases with the same code would clash.
INSTANTIATE_TEST_SUITE_P(
    Statuses, HttpStatusTest,
    testing::Values(StatusCase{"missing.version", "", 404, "HTTP/1.1 404 Not Found"},
                    StatusCase{"hello.txt", R"("status":500)", 500, "HTTP/1.1 500 Internal Server Error"},
                    StatusCase{"hello.txt", R"("status":503)", 503, "HTTP/1.1 503 Service Unavailable"},
                    StatusCase{"hello.txt", R"("status":400)", 400, "HTTP/1.1 400 Bad Request"}),
    [](const auto& info) { return "Status" + std::to_string(info.param.code); });

TEST_F(HttpRequestTest, RefusedConnectionIsAConnectionError) {
    auto request = Fetch("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x.version");
    EXPECT_EQ(request->GetResult(), Result::ConnectionError);
    // No response arrived, so there is no status and the code stays 0.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_NE(request->Error().find("Failed to connect"), std::string::npos) << request->Error();
}

TEST_F(HttpRequestTest, HttpsIsSpokenAndOtherSchemesAreRefused) {
    // The server speaks plain HTTP: an https address reaches it and fails in the TLS handshake,
    // which shows that https addresses are taken as such.
    auto https = Fetch("https://127.0.0.1:" + std::to_string(Server()->Port()) + "/hello.txt");
    EXPECT_EQ(https->GetResult(), Result::ConnectionError);
    // A refused scheme is a ConnectionError too, so the result alone cannot tell it from a failed
    // handshake; the message has to.
    EXPECT_EQ(https->Error().find("Protocol"), std::string::npos) << https->Error();
    EXPECT_EQ(https->Text(), "");

    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/x"}) {
        auto request = Fetch(url);
        EXPECT_EQ(request->GetResult(), Result::ConnectionError) << url;
        EXPECT_NE(request->Error().find("not supported"), std::string::npos) << url << ": " << request->Error();
        // The empty body shows that nothing was read through the refused scheme, a local file
        // included.
        EXPECT_EQ(request->Text(), "") << url;
    }
    // The bracket of the IPv6 address is never closed. Such an address ends in an ordinary failed
    // result, so callers need no separate path for it.
    auto malformed = Fetch("http://[::1");
    EXPECT_EQ(malformed->GetResult(), Result::ConnectionError);
}

TEST_F(HttpRequestTest, ManyRequestsRunAtTheSameTime) {
    constexpr int kCount = 20;
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int i = 0; i < kCount; ++i) {
        std::string file = "f" + std::to_string(i) + ".bin";
        // The 300 ms stall holds every answer back long enough for all 20 requests to overlap.
        // Sent one after another they would need about 6000 ms and the server would see only one
        // at a time.
        Server()->SetFault(file, R"("stallMs":300,"stallAfter":0)");
        requests.push_back(HttpRequest::Get(Url(file)));
        requests.back()->Send();
    }
    DriveUntil([&] {
        for (auto& r : requests)
            if (!r->IsDone()) return false;
        return true;
    });
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(requests[i]->GetResult(), Result::Success);
        // Each body is compared with its own file, so data delivered to the wrong request would
        // show.
        EXPECT_EQ(requests[i]->Text(), testsupport::ReadFile(*Folder() / ("f" + std::to_string(i) + ".bin")));
    }
    EXPECT_EQ(Server()->GetStats().maxInFlight, kCount);
}

TEST_F(HttpRequestTest, TimeOutOnlyWhenSet) {
    Server()->SetFault("hello.txt", R"("stallMs":3000)");
    auto request = HttpRequest::Get(Url("hello.txt"));
    // Set before Send and well below the 3000 ms stall, so it is the limit that ends the request
    // and not the server's answer.
    request->SetTimeout(std::chrono::milliseconds(200));
    request->Send();
    DriveUntil([&] { return request->IsDone(); });
    EXPECT_EQ(request->GetResult(), Result::ConnectionError);
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
}

TEST_F(HttpRequestTest, CompletionRunsOnceAndMayStartTheNextRequestAtOnce) {
    std::shared_ptr<HttpRequest> second;
    int calls = 0;
    auto first = HttpRequest::Get(Url("hello.txt"));
    first->OnComplete([&](HttpRequest& done) {
        ++calls;
        EXPECT_EQ(&done, first.get());
        // The new request is started while the first one's completion is still being handled, so
        // the driver must accept a transfer in the middle of its own pass.
        second = HttpRequest::Get(Url("f1.bin"));
        second->Send();
    });
    first->Send();
    DriveUntil([&] { return first->IsDone(); });
    // An ASSERT, because the lines below dereference second.
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Started());
    // The second request may or may not have finished already, so either count can be right. In
    // both cases the first one is no longer counted.
    EXPECT_EQ(TransferDriver::Instance().ActiveTransfers(), second->IsDone() ? 0u : 1u);
    DriveUntil([&] { return second->IsDone(); });
    EXPECT_EQ(second->GetResult(), Result::Success);
    // Checked only after the second request was driven too, so a repeated callback in a later pass
    // would be noticed.
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpRequestTest, AbortAndReleaseEndTheTransferWithoutCallback) {
    // The stall is much longer than the two waits of 50 ms, so neither request can finish by
    // itself and run its callback.
    Server()->SetFault("hello.txt", R"("stallMs":2000)");
    bool called = false;
    auto aborted = HttpRequest::Get(Url("hello.txt"));
    aborted->OnComplete([&](HttpRequest&) { called = true; });
    aborted->Send();
    auto released = HttpRequest::Get(Url("hello.txt"));
    released->OnComplete([&](HttpRequest&) { called = true; });
    released->Send();
    TransferDriver::Instance().Wait(std::chrono::milliseconds(50));
    EXPECT_EQ(TransferDriver::Instance().ActiveTransfers(), 2u);

    // An aborted request stays readable and reports its own error, while the released one is gone
    // altogether. Both must leave the driver.
    aborted->Abort();
    EXPECT_EQ(aborted->GetResult(), Result::ConnectionError);
    EXPECT_EQ(aborted->Error(), "Request aborted");
    released.reset();
    EXPECT_EQ(TransferDriver::Instance().ActiveTransfers(), 0u);
    // Gives the driver another turn, in which a callback left behind would run.
    TransferDriver::Instance().Wait(std::chrono::milliseconds(50));
    EXPECT_FALSE(called);
}

TEST_F(HttpRequestTest, ErrorStatusBodyIsKeptButNeverSuccess) {
    Server()->SetFault("hello.txt", R"("status":500)");
    auto request = Fetch(Url("hello.txt"));
    EXPECT_EQ(request->GetResult(), Result::ProtocolError);
    // The body of an error answer can be read, so text being present does not mean success; the
    // result has to be checked.
    EXPECT_NE(request->Text().find("fault 500"), std::string::npos);
}

// A listening socket whose queue of one is taken by a connection it has not accepted: the
// kernel drops every further SYN until the queue is served.
class FullListenQueue {
public:
    FullListenQueue() {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // On Linux a backlog of 0 still lets one finished connection wait to be accepted, and
        // _filler takes that place.
        listen(_listener, 0);
        socklen_t length = sizeof address;
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _filler = socket(AF_INET, SOCK_STREAM, 0);
        // The kernel completes this handshake without an accept, so the blocking call returns
        // although nobody serves the listener yet.
        connect(_filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~FullListenQueue() {
        // The order matters: the flag lets the thread leave its loop, the join waits for it, and
        // only then is the listener it polls closed.
        _stop = true;
        if (_server.joinable()) _server.join();
        if (_filler >= 0) close(_filler);
        close(_listener);
    }
    int Port() const { return _port; }

    // From now on accepts everything and answers each GET with "hello" over HTTP/1.0.
    void Serve() {
        // The filler's connection remains queued after this, so it is the first one accepted.
        // Reading it hits the end at once, the request stays empty and it is closed unanswered,
        // which frees the queue. The -1 keeps the destructor from closing the descriptor twice.
        close(_filler);
        _filler = -1;
        _server = std::thread([this] {
            while (!_stop) {
                pollfd ready{_listener, POLLIN, 0};
                // The 20 ms limit brings the loop back to look at _stop even when nobody connects.
                if (poll(&ready, 1, 20) <= 0) continue;
                int connection = accept(_listener, nullptr, nullptr);
                if (connection < 0) continue;
                std::string request;
                char buffer[1024];
                pollfd in{connection, POLLIN, 0};
                // The request may arrive in pieces, so reading goes on until the blank line that
                // ends the headers. A silent connection is given up after 200 ms so that it cannot
                // hold up the others.
                while (request.find("\r\n\r\n") == std::string::npos && poll(&in, 1, 200) > 0) {
                    ssize_t n = read(connection, buffer, sizeof buffer);
                    if (n <= 0) break;
                    request.append(buffer, static_cast<std::size_t>(n));
                }
                if (request.starts_with("GET ")) {
                    std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello";
                    [[maybe_unused]] auto written = write(connection, answer.data(), answer.size());
                }
                close(connection);
            }
        });
    }

private:
    int _listener = -1;
    int _filler = -1;
    int _port = 0;
    // Atomic, since the destructor sets it while the server thread reads it.
    std::atomic<bool> _stop{false};
    std::thread _server;
};

TEST_F(HttpRequestTest, AConnectionSetUpLostInAFullListenQueueIsMadeAfresh) {
    FullListenQueue queue;
    auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(queue.Port()) + "/hello.txt");
    request->Send();
    // A second try shows that the request gave up its first connection attempt by itself. Stopping
    // on IsDone as well keeps an early failure from being waited out, and the next check reports
    // it.
    DriveUntil([&] { return request->ConnectTries() >= 2 || request->IsDone(); });
    EXPECT_FALSE(request->IsDone()) << request->Error();
    EXPECT_GE(request->ConnectTries(), 2);

    // Serving starts only after the second try was seen, so the first attempt cannot have been
    // answered. The body "hello" differs from the suite server's "hello, world" and so proves that
    // this listener replied.
    queue.Serve();
    DriveUntil([&] { return request->IsDone(); });
    EXPECT_EQ(request->GetResult(), Result::Success) << request->Error();
    EXPECT_EQ(request->Text(), "hello");
}

}  // namespace
