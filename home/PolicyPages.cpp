/*
 * Each address is looked up again on every call and nothing is cached here, so a changed setting
 * applies from the next opening.
 */
#include "home/PolicyPages.h"

#include "engine/core/Browser.h"
#include "engine/core/Settings.h"

std::string PolicyPages::PrivacyPolicyUrl() {
    return eng::Settings::GetString(kPrivacyPolicySetting, kDefaultPrivacyPolicy);
}

std::string PolicyPages::TermsOfServiceUrl() {
    return eng::Settings::GetString(kTermsOfServiceSetting, kDefaultTermsOfService);
}

bool PolicyPages::OpenPrivacyPolicy() { return eng::Browser::Open(PrivacyPolicyUrl()); }

bool PolicyPages::OpenTermsOfService() { return eng::Browser::Open(TermsOfServiceUrl()); }
