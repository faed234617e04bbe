#pragma once
#include <string>

// The game's two web pages, the privacy policy and the terms of service: their addresses are
// the settings "PrivacyPolicyUrl" and "TermsOfServiceUrl" (defaults below), opened in the
// system browser through the engine's Browser.
class PolicyPages {
public:
    static constexpr const char* kPrivacyPolicySetting = "PrivacyPolicyUrl";
    static constexpr const char* kTermsOfServiceSetting = "TermsOfServiceUrl";
    static constexpr const char* kDefaultPrivacyPolicy = "https://www.bubblestudio.example/privacy";
    static constexpr const char* kDefaultTermsOfService = "https://www.bubblestudio.example/terms";

    static std::string PrivacyPolicyUrl();
    static std::string TermsOfServiceUrl();
    // False when the address is no web address (logged) or the browser refused it.
    static bool OpenPrivacyPolicy();
    static bool OpenTermsOfService();
};
