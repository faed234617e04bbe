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
    // Empty until a local text parses or a remote policy is merged in; GetSeedPolicy reports the
    // empty state as null, and GetLevelSeed then answers 0.
    std::optional<RandomSeedData> policy;
};

SeedState& State() { return eng::ResettableState<SeedState>(); }

// The first entry that matches, or a fresh one appended.
template <class T, class Match>
T& FindOrAppend(std::vector<T>& list, Match match, T fresh) {
    // The returned reference points into the vector, so it holds only until the next append to the
    // same list. The caller builds fresh even when a match makes it unnecessary.
    for (T& e : list)
        if (match(e)) return e;
    return list.emplace_back(std::move(fresh));
}

// The first entry that matches, or null.
template <class T, class Match>
const T* FindFirst(const std::vector<T>& list, Match match) {
    for (const T& e : list)
        if (match(e)) return &e;
    return nullptr;
}
}  // namespace

void SDKInterface::GetLocalRandomSeedPolocyData() {
    std::string text = ResRef::LoadSeedText(true);
    if (text.empty()) return;
    std::string error;
    auto policy = RandomSeedData::Parse(text, &error);
    // A text that does not parse is logged and leaves the policy held so far untouched.
    if (!policy) {
        ZLog::ErrorFormat("GetLocalRandomSeedPolocyData failed, msg:{0}", error);
        return;
    }
    // This replaces the whole policy, so entries merged in by an earlier GetRandomSeedPolocyData
    // are lost when this runs after it.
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
    // With no local policy the merge starts from an empty one, so the remote entries are simply
    // appended. This comes after the parse check, so a bad remote text never creates an empty
    // policy.
    if (!State().policy) State().policy = RandomSeedData{};
    _mergeSeedCountries(&*remote, &*State().policy);
}

RandomSeedData* SDKInterface::GetSeedPolicy() { return State().policy ? &*State().policy : nullptr; }

// The merge adds and replaces but never removes: countries and levels found only in the local
// policy stay as they are.
void SDKInterface::_mergeSeedCountries(const RandomSeedData* remote, RandomSeedData* local) {
    if (!remote || !local) return;
    // A missing array reads as empty, so taking the remote's array over is this same walk.
    for (const RandomSeedCountryData& r : remote->country) {
        auto& target = FindOrAppend(local->country, [&](const auto& l) { return l.country == r.country; },
                                    RandomSeedCountryData{r.country, {}});
        _mergeSeedLevels(&r, &target);
    }
}

// A matching level has its whole list replaced, not combined by times. If local level 12 has lists
// for 0 and 3 failures and the remote has one for 5, only the one for 5 remains; an empty remote
// list empties the local one.
void SDKInterface::_mergeSeedLevels(const RandomSeedCountryData* remote, RandomSeedCountryData* local) {
    if (!remote || !local) return;
    for (const RandomSeedLevelData& r : remote->data)
        FindOrAppend(local->data, [&](const auto& l) { return l.level == r.level; }, RandomSeedLevelData{r.level, {}})
            .data = r.data;
}

// A result of 0 means that the policy offers no seed, whichever step gave up.
int SDKInterface::GetLevelSeed(int level) {
    auto& pd = PlayerDataMgr::Instance();
    // Levels already passed are never seeded by the policy.
    if (level != pd.GetMaxLevel()) return 0;
    int failures = pd.GetLevelFailedTimes(level);
    const RandomSeedData* policy = GetSeedPolicy();
    if (!policy) return 0;

    std::string country = AndroidBridge::GetCountry();
    const RandomSeedCountryData* entry = FindFirst(policy->country, [&](const auto& c) { return c.country == country; });
    // The kOther entry stands in only for a country that has no entry at all. A country that is
    // listed but lacks this level gets 0, without a second look in kOther.
    if (!entry)
        entry = FindFirst(policy->country, [](const auto& c) { return c.country == RandomSeedCountryData::kOther; });
    if (!entry) return 0;
    const RandomSeedLevelData* levelEntry = FindFirst(entry->data, [&](const auto& l) { return l.level == level; });
    if (!levelEntry) return 0;

    // The list of the largest times not above the failures; the first one on a tie.
    const RandomSeedLevelTimesData* list = nullptr;
    // With lists for 0, 3 and 5 failures, a player who failed 4 times gets the list for 3.
    for (const auto& t : levelEntry->data)
        if (t.times <= failures && (!list || t.times > list->times)) list = &t;
    if (!list) return 0;

    // Seeds are tried in list order and used ones are skipped. Once all are used the answer is 0;
    // the lists for fewer failures are not tried.
    for (int seed : list->seeds)
        if (!pd.IsSeedUsed(seed)) return seed;
    return 0;
}
