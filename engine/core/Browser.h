#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Opens a web page in the system browser (a policy page, a store page). Open checks the address
// and hands it to the installed port:
//   - the default port records and logs the address and opens nothing (headless runs, tests);
//   - UseSystemBrowser() installs the desktop's browser (SDL_OpenURL), for a game in a window.
//     SDL starts a fixed opener (xdg-open on Linux) with the address as its one argument; no
//     shell ever sees it.
// Only http, https and mailto addresses are opened: anything else (empty, another scheme, a
// missing host, blanks or control characters) is logged as an error and reaches no port.
class Browser {
public:
    class Port {
    public:
        virtual ~Port() = default;
        // Opens a checked address; false with a logged reason when the system refused it.
        virtual bool Open(const std::string& url) = 0;
    };

    // True when the address was handed to the port and the port took it.
    static bool Open(std::string_view url);
    // "http://" or "https://" and a host, or "mailto:" and a recipient (schemes in any case);
    // no blank or control character anywhere.
    static bool IsWebAddress(std::string_view url);

    static void SetPort(std::unique_ptr<Port> port);
    static void UseSystemBrowser();
    // What the recording port was given, in order; empty while another port is installed.
    static const std::vector<std::string>& Recorded();
    static void ClearRecorded();
};

}  // namespace eng
