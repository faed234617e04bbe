// The seed-policy section of SDKInterface.
#include <optional>

#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZLog.h"
#include "engine/core/ResetHooks.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"

namespace {
struct SeedState {
    std::optional<RandomSeedData> policy;
};

SeedState& State() { return eng::ResettableState<SeedState>(); }
}  // namespace

void SDKInterface::GetLocalRandomSeedPolocyData() {
    std::string text = ResRef::LoadSeedText(true);
    if (text.empty()) return;
    std::string error;
    auto policy = RandomSeedData::Parse(text, &error);
    if (!policy) {
        ZLog::ErrorFormat("GetLocalRandomSeedPolocyData failed, msg:{0}", error);
        return;
    }
    State().policy = std::move(*policy);
}

void SDKInterface::GetRandomSeedPolocyData() {
    std::string text = AndroidBridge::GetOnlineParam(kSeedPolicyParam);
    if (text.empty()) return;
    std::string error;
    auto remote = RandomSeedData::Parse(text, &error);
    if (!remote) {
        ZLog::ErrorFormat("GetRandomSeedPolocyData failed, msg:{0}", error);
        return;
    }
    if (!State().policy) State().policy = RandomSeedData{};
    _mergeSeedCountries(&*remote, &*State().policy);
}

RandomSeedData* SDKInterface::GetSeedPolicy() { return State().policy ? &*State().policy : nullptr; }

void SDKInterface::_mergeSeedCountries(const RandomSeedData* remote, RandomSeedData* local) {
    if (!remote || !local) return;
    // A missing array reads as empty, so taking the remote's array over is this same walk.
    for (const RandomSeedCountryData& r : remote->country) {
        RandomSeedCountryData* target = nullptr;
        for (auto& l : local->country)
            if (l.country == r.country) {
                target = &l;
                break;
            }
        if (!target) target = &local->country.emplace_back(RandomSeedCountryData{r.country, {}});
        _mergeSeedLevels(&r, target);
    }
}

void SDKInterface::_mergeSeedLevels(const RandomSeedCountryData* remote, RandomSeedCountryData* local) {
    if (!remote || !local) return;
    for (const RandomSeedLevelData& r : remote->data) {
        RandomSeedLevelData* target = nullptr;
        for (auto& l : local->data)
            if (l.level == r.level) {
                target = &l;
                break;
            }
        if (!target) target = &local->data.emplace_back(RandomSeedLevelData{r.level, {}});
        target->data = r.data;
    }
}

int SDKInterface::GetLevelSeed(int level) {
    auto& pd = PlayerDataMgr::Instance();
    // Levels already passed are never seeded by the policy.
    if (level != pd.GetMaxLevel()) return 0;
    int failures = pd.GetLevelFailedTimes(level);
    const RandomSeedData* policy = GetSeedPolicy();
    if (!policy) return 0;

    std::string country = AndroidBridge::GetCountry();
    const RandomSeedCountryData* entry = nullptr;
    for (const auto& c : policy->country)
        if (c.country == country) {
            entry = &c;
            break;
        }
    if (!entry)
        for (const auto& c : policy->country)
            if (c.country == RandomSeedCountryData::kOther) {
                entry = &c;
                break;
            }
    if (!entry) return 0;

    const RandomSeedLevelData* levelEntry = nullptr;
    for (const auto& l : entry->data)
        if (l.level == level) {
            levelEntry = &l;
            break;
        }
    if (!levelEntry) return 0;

    // The list of the largest times not above the failures; the first one on a tie.
    const RandomSeedLevelTimesData* list = nullptr;
    for (const auto& t : levelEntry->data)
        if (t.times <= failures && (!list || t.times > list->times)) list = &t;
    if (!list) return 0;

    for (int seed : list->seeds)
        if (!pd.IsSeedUsed(seed)) return seed;
    return 0;
}
