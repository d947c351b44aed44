// What an address may hold and where a redirect may lead: a control character never reaches
// curl (a NUL would cut the address there), and a redirect never goes from https to http.
#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/http/HttpRequest.h"
#include "platform/http/Transfer.h"
#include "tests/support/HttpTestServer.h"

namespace {

using platform::http::HttpRequest;
using platform::http::Result;

class AddressRulesTest : public httptest::ServerSuite {
protected:
    static std::shared_ptr<HttpRequest> Fetch(const std::string& url) {
        auto request = HttpRequest::Get(url);
        request->Send();
        DriveUntil([&] { return request->IsDone(); });
        return request;
    }
};

TEST_F(AddressRulesTest, AnAddressWithAControlCharacterIsRefusedBeforeAnyRequest) {
    const std::string hello = Url("hello.txt");
    const std::string nul(1, '\0');
    for (const std::string& url : {hello + nul + "../../x", Url("hello") + "\n.txt", hello + "\x7F",
                                   Server()->BaseUrl() + nul + ".example.invalid/hello.txt"}) {
        auto request = Fetch(url);
        EXPECT_EQ(request->GetResult(), Result::ConnectionError);
        EXPECT_EQ(request->Error(), "The address holds a control character");
        EXPECT_EQ(request->Text(), "");
    }
    EXPECT_EQ(Server()->GetStats().requests, 0);
    EXPECT_EQ(Fetch(hello)->Text(), "hello, world");
}

TEST(RedirectProtocols, AnHttpsRequestStaysOnHttps) {
    EXPECT_STREQ(platform::http::RedirectProtocols("https://cdn.example.com/a"), "https");
    EXPECT_STREQ(platform::http::RedirectProtocols("HTTPS://cdn.example.com/a"), "https");
    EXPECT_STREQ(platform::http::RedirectProtocols("http://cdn.example.com/a"), "http,https");
    EXPECT_STREQ(platform::http::RedirectProtocols("http://https://"), "http,https");
}

// A plain http request follows redirects to http and to https, and to nothing else.
TEST_F(AddressRulesTest, AnHttpRequestIsRedirectedToHttpOrHttpsOnly) {
    httplib::Server redirector;
    const std::string target = "127.0.0.1:" + std::to_string(Server()->Port()) + "/hello.txt";
    redirector.Get("/to-http",
                   [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("http://" + target); });
    redirector.Get("/to-https",
                   [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("https://" + target); });
    redirector.Get("/to-file",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    const int port = redirector.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { redirector.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    EXPECT_EQ(Fetch(base + "/to-http")->Text(), "hello, world");
    // The target speaks plain HTTP, so the redirected request fails in the TLS handshake: it
    // was made, over https.
    auto https = Fetch(base + "/to-https");
    EXPECT_EQ(https->GetResult(), Result::ConnectionError);
    EXPECT_EQ(https->Error().find("not supported"), std::string::npos) << https->Error();
    auto file = Fetch(base + "/to-file");
    EXPECT_EQ(file->GetResult(), Result::ConnectionError);
    EXPECT_EQ(file->Text(), "");

    redirector.stop();
    serving.join();
}

}  // namespace
