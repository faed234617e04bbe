/*
 * Checks an address and passes it to the installed port, which either records it or asks SDL to
 * open it. The port lives in one shared State, created on first use with a recording port and
 * given a fresh one by the reset hook. Recorded and ClearRecorded look at the port's actual type,
 * so they have an effect just while a recording port is installed.
 */
#include "engine/core/Browser.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"

namespace eng {
namespace {

// The default: nothing leaves the process, the address is kept for whoever checks.
class RecordingPort final : public Browser::Port {
public:
    bool Open(const std::string& url) override {
        recorded.push_back(url);
        Log::Info("Browser: open " + url + " (recorded, no browser)");
        return true;
    }
    std::vector<std::string> recorded;
};

class SystemBrowserPort final : public Browser::Port {
public:
    bool Open(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) {
            Log::Info("Browser: open " + url);
            return true;
        }
        Log::Error("Browser.Open failed, the system browser refused " + url + ": " + SDL_GetError());
        return false;
    }
};

struct State {
    std::unique_ptr<Browser::Port> port = std::make_unique<RecordingPort>();
};

State& S() {
    // Allocated once and not deleted, so the pointer held by the reset hook stays valid until the
    // process ends.
    static State* s = [] {
        auto* p = new State();
        RegisterResetHook([p] { p->port = std::make_unique<RecordingPort>(); });
        return p;
    }();
    return *s;
}

// Only the text is lowered, so the prefix must be given in lower case. The cast matters because
// tolower is undefined for negative char values.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Long or strange input is cut for the log line.
std::string Shown(std::string_view url) {
    std::string out;
    // Control characters become '?', so a line break in the address cannot split the log entry.
    for (char c : url.substr(0, 120)) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
    if (url.size() > 120) out += "...";
    return out;
}

}  // namespace

bool Browser::IsWebAddress(std::string_view url) {
    size_t rest = 0;
    bool mail = false;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else if (StartsWithNoCase(url, "mailto:")) rest = 7, mail = true;
    else return false;
    // A host (or a recipient) must follow the scheme.
    if (url.size() <= rest || url[rest] == '?' || url[rest] == '#' || (!mail && url[rest] == '/')) return false;
    // Compared as unsigned, so bytes above 0x7f, such as UTF-8 letters, pass instead of looking
    // negative.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Browser::Open(std::string_view url) {
    if (url.empty()) {
        Log::Error("Browser.Open failed, the address is empty");
        return false;
    }
    if (!IsWebAddress(url)) {
        Log::Error("Browser.Open failed, \"" + Shown(url) + "\" is no http, https or mailto address");
        return false;
    }
    return S().port->Open(std::string(url));
}

void Browser::SetPort(std::unique_ptr<Port> port) {
    // A null port brings back an empty recorder. Replacing the port also ends the life of the list
    // Recorded returned by reference.
    S().port = port ? std::move(port) : std::make_unique<RecordingPort>();
}

void Browser::UseSystemBrowser() { SetPort(std::make_unique<SystemBrowserPort>()); }

const std::vector<std::string>& Browser::Recorded() {
    static const std::vector<std::string> kNone;
    auto* recording = dynamic_cast<RecordingPort*>(S().port.get());
    return recording ? recording->recorded : kNone;
}

void Browser::ClearRecorded() {
    if (auto* recording = dynamic_cast<RecordingPort*>(S().port.get())) recording->recorded.clear();
}

}  // namespace eng
