// The open-URL service: which addresses reach the browser, and what the recording port keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Browser.h"
#include "tests/support/TestEnv.h"

namespace {

// The reset gives each test the recording port with an empty list, which the exact comparisons of
// Recorded() rely on.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};

TEST_F(BrowserTest, OnlyWebAndMailAddressesReachThePortAndTheRestIsLoggedAsAnError) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://www.example.com/privacy", true},
        {"HTTP://example.com", true},
        {"mailto:support@example.com", true},
        {"", false},
        {"   ", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"mailto:", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/;rm -rf ~", false},
        {"-https://example.com", false},
    };
    std::vector<std::string> opened;
    for (const Case& c : cases) {
        // A fresh capture for each address keeps the error count at 0 or 1 for that address alone.
        testenv::LogCapture log;
        EXPECT_EQ(eng::Browser::Open(c.url), c.opens) << c.url;
        EXPECT_EQ(log.Count(eng::LogLevel::Error), c.opens ? 0 : 1) << c.url;
        if (c.opens) opened.emplace_back(c.url);
    }
    EXPECT_EQ(eng::Browser::Recorded(), opened);
}

TEST_F(BrowserTest, TheRecordingPortLogsEachAddressAndAnInstalledPortGetsTheCheckedText) {
    testenv::LogCapture log;
    ASSERT_TRUE(eng::Browser::Open("https://example.com/terms"));
    EXPECT_TRUE(log.Contains("https://example.com/terms"));

    struct Port final : eng::Browser::Port {
        // Browser takes ownership of the port, so what it receives goes to a vector owned by the
        // test, which stays readable whatever happens to the port.
        std::vector<std::string>* got;
        bool answer;
        bool Open(const std::string& url) override {
            got->push_back(url);
            return answer;
        }
    };
    std::vector<std::string> got;
    auto port = std::make_unique<Port>();
    port->got = &got;
    port->answer = false;
    eng::Browser::SetPort(std::move(port));
    // A port that refuses makes Open fail; the recording port's list is not kept meanwhile.
    EXPECT_FALSE(eng::Browser::Open("https://example.com/x"));
    // Refused before the port is asked, which is why the list below holds one address and not two.
    EXPECT_FALSE(eng::Browser::Open("nope"));
    EXPECT_EQ(got, std::vector<std::string>{"https://example.com/x"});
    // The address opened at the start of the test was recorded, but that list did not outlast the
    // change of port.
    EXPECT_TRUE(eng::Browser::Recorded().empty());
    // The engine's reset brings the recording port back.
    testenv::ResetEngine();
    EXPECT_TRUE(eng::Browser::Open("https://example.com/y"));
    EXPECT_EQ(eng::Browser::Recorded(), std::vector<std::string>{"https://example.com/y"});
}

}  // namespace
