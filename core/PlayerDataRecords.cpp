// The feature-records section of PlayerDataMgr: sign-in, video slots, the daily reset's steps,
// piggy bank, tutorials, season pairs and ids, attribution lists and purchases.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/ExtensionUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Settings.h"
#include "platform/SDKInterface.h"

namespace {
eng::DateTime Now() { return eng::DeviceClock::Now(); }

// Sums are formed in 64 bits and narrowed here, so a result past the int range stops at its end
// instead of wrapping: 2147483647 + 1 stays 2147483647.
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
}  // namespace

// ---- sign-in

bool PlayerDataMgr::HasSignedToday() const { return ExtensionUtil::IsSameDay(GetTime(PlayerDataKey::LastSignTime), Now()); }

int PlayerDataMgr::GetSignIndex() const {
    const int stored = GetInt(PlayerDataKey::SignIndex);
    if (stored >= 0 && stored < 7) return stored;
    // One line per damaged value, not one per cell that reads it.
    static int s_logged = 0;  // 0 is never damaged
    if (stored != s_logged) {
        s_logged = stored;
        ZLog::ErrorFormat("PlayerDataMgr.GetSignIndex failed, stored {0} is outside 0..6", stored);
    }
    // In C++ the remainder keeps the sign of the dividend, so a single % could return a negative
    // index. A stored -1 gives -1, then 6, then 6; a stored 9 gives 2. The stored value itself is
    // left as it is.
    return ((stored % 7) + 7) % 7;
}

// This stamps the time that HasSignedToday compares with today. The position in the seven-day
// cycle moves separately, through NextSignIndex.
void PlayerDataMgr::MarkSigned() { SetTime(PlayerDataKey::LastSignTime, Now()); }

// Stepping from the repaired index also replaces a damaged stored value: 9 reads as 2 and is saved
// as 3. Index 6 wraps to 0.
void PlayerDataMgr::NextSignIndex() { SetInt(PlayerDataKey::SignIndex, (GetSignIndex() + 1) % 7); }

// ---- videos and the daily reset

void PlayerDataMgr::OnVideoWatched(VideoAdReason reason) {
    Batch batch;
    // One clock reading serves the same-day test and the stored times, so midnight cannot fall
    // between the two.
    eng::DateTime now = Now();
    switch (reason) {
        case VideoAdReason::Spin:
            IncInt(PlayerDataKey::SpinAdTimes);
            SetTime(PlayerDataKey::SpinAdTime, now);
            break;
        case VideoAdReason::VideoAward1: SetTime(PlayerDataKey::VideoAward1Time, now); break;
        case VideoAdReason::VideoAward2:
            // The time of the day's first slot-2 video starts the cool-down of slot 3.
            if (!ExtensionUtil::IsSameDay(GetVideoAward2Time(), now)) SetTime(PlayerDataKey::VideoAward2Time, now);
            // The count rises with each slot-2 video, while the time above stays that of the day's
            // first one.
            IncInt(PlayerDataKey::VideoAward2Times);
            break;
        case VideoAdReason::VideoAward3:
            SetTime(PlayerDataKey::VideoAward3Time, now);
            IncInt(PlayerDataKey::VideoAward3Times);
            break;
        case VideoAdReason::VideoAward4: IncInt(PlayerDataKey::VideoAward4Times); break;
        default: break;
    }
}

void PlayerDataMgr::MarkActivityReset() { SetTime(PlayerDataKey::LastActivityResetTime, Now()); }
void PlayerDataMgr::ResetSpinAdTimes() { SetInt(PlayerDataKey::SpinAdTimes, 0); }
// The slot-2 time survives this reset. OnVideoWatched replaces it by itself at the first slot-2
// video of a new day.
void PlayerDataMgr::ResetVideoAward2Times() { SetInt(PlayerDataKey::VideoAward2Times, 0); }
void PlayerDataMgr::ResetVideoAward3Times() { SetInt(PlayerDataKey::VideoAward3Times, 0); }
void PlayerDataMgr::ResetVideoAward4Times() { SetInt(PlayerDataKey::VideoAward4Times, 0); }
// OnVideoWatched keeps no count for slot 1, just a time, so clearing that time is what resets the
// slot.
void PlayerDataMgr::ClearVideoAward1Time() { SetTime(PlayerDataKey::VideoAward1Time, eng::DateTime::MinValue()); }
void PlayerDataMgr::MarkPopGift() { SetTime(PlayerDataKey::PopGiftTime, Now()); }

// ---- piggy bank

int PlayerDataMgr::GetPiggyBankMax() const {
    const int stored = GetInt(PlayerDataKey::PiggyBankMax);
    if (stored >= kMinPiggyBankMax) return stored;
    // A cap that was never stored is normal and falls back silently. A stored one that is too low
    // is logged once per value, since this getter runs on each bank change and would otherwise
    // repeat the line.
    if (HasKey(PlayerDataKey::PiggyBankMax) && stored != _reportedBankMax) {
        _reportedBankMax = stored;
        ZLog::ErrorFormat("PlayerDataMgr.GetPiggyBankMax failed, stored cap {0} is below {1}, {1} is used", stored, kMinPiggyBankMax);
    }
    return kMinPiggyBankMax;
}

void PlayerDataMgr::AddBankCoin(int n) {
    // Coins beyond the cap are dropped: with room for 10, adding 25 fills the bank and 15 are
    // lost. The addition is done in 64 bits so that it cannot overflow before the cap is applied.
    SetInt(PlayerDataKey::BankCoin, ClampToInt(std::min<int64_t>(int64_t{GetBankCoin()} + n, GetPiggyBankMax())));
}

void PlayerDataMgr::SetBankCoin(int n) { SetInt(PlayerDataKey::BankCoin, std::min(n, GetPiggyBankMax())); }

bool PlayerDataMgr::TakeBankCoin(int n) {
    int saved = GetBankCoin();
    // A refused withdrawal changes nothing. Passing n <= saved also keeps the balance written
    // below from going negative.
    if (n < kMinBankTake || n > saved) return false;
    // The bank and the coins move as one.
    Batch batch;
    SetInt(PlayerDataKey::BankCoin, saved - n);
    // Coins that cannot be credited stay in the bank.
    if (!AddProp(PropType::Coin, n, ResourceChangeReason::PiggyBankGet)) {
        // The debit has already been written, so the old balance is put back before the batch
        // ends.
        SetInt(PlayerDataKey::BankCoin, saved);
        return false;
    }
    return true;
}

// ---- tutorials

bool PlayerDataMgr::HasGuide(int step) { return _hasInt(PlayerDataKey::GuideData, step); }

void PlayerDataMgr::CompleteGuide(int step) {
    // The event depends on the step being newly added, so completing the same step again sends
    // nothing.
    if (_addUniqueInt(PlayerDataKey::GuideData, step))
        SDKInterface::TrackTA("guide_complete", TAProperties{{"guide_step", step}});
}

// ---- season pass

bool PlayerDataMgr::IsSeasonAwardTaken(SeasonType season, int index, bool free) {
    if (index < 0) return false;
    auto& pairs = _readSeasonAwardState(season);
    if (pairs.size() <= static_cast<size_t>(index)) {
        // Even a query grows the list and saves it. Asking for index 4 of a list of 2 appends
        // three {0, 0} pairs, which read as not taken.
        pairs.resize(static_cast<size_t>(index) + 1, {0, 0});
        _writeSeasonAwardState(season);
    }
    const auto& pair = pairs[index];
    // The first number of a pair is the free award and the second the other one;
    // SetSeasonAwardTaken must keep to the same order.
    return (free ? pair.first : pair.second) != 0;
}

void PlayerDataMgr::SetSeasonAwardTaken(SeasonType season, int index, bool free) {
    if (index < 0) return;
    // This has to stay a reference: the write below is given just the season, so a change made to
    // a copy would not be saved.
    auto& pairs = _readSeasonAwardState(season);
    if (pairs.size() <= static_cast<size_t>(index)) pairs.resize(static_cast<size_t>(index) + 1, {0, 0});
    (free ? pairs[index].first : pairs[index].second) = 1;
    _writeSeasonAwardState(season);
}

void PlayerDataMgr::ClearSeasonAward(SeasonType season) {
    _readSeasonAwardState(season).clear();
    _writeSeasonAwardState(season);
}

bool PlayerDataMgr::HasSeasonId(std::string_view id) { return !id.empty() && _hasString(PlayerDataKey::SeasonIDRecord, id); }

void PlayerDataMgr::AddSeasonId(std::string_view id) {
    // An empty id is not recorded, which matches HasSeasonId answering false for it.
    if (!id.empty()) _addUniqueString(PlayerDataKey::SeasonIDRecord, id);
}

// ---- attribution bookkeeping

bool PlayerDataMgr::HasAdjustEventSingle(std::string_view name) { return _hasString(PlayerDataKey::AdjustEventSingle, name); }

void PlayerDataMgr::AddAdjustEventSingle(std::string_view name) { _addUniqueString(PlayerDataKey::AdjustEventSingle, name); }

bool PlayerDataMgr::HasAdjustEventDaily(std::string_view name) { return _hasString(PlayerDataKey::AdjustEventDaily, name); }

// These names go to the daily list, which ClearAdjustEventDaily empties, and not to the
// single-event list.
void PlayerDataMgr::AddAdjustEvent(std::string_view name) { _addUniqueString(PlayerDataKey::AdjustEventDaily, name); }

// Loads the list when this run has not, so yesterday's names never outlive the reset.
void PlayerDataMgr::ClearAdjustEventDaily() {
    _readStringDataArray(PlayerDataKey::AdjustEventDaily).clear();
    _writeStringDataArray(PlayerDataKey::AdjustEventDaily);
}

// ---- purchases

void PlayerDataMgr::AddPay(float price) {
    // The count, the total, the maximum and the order entry describe one payment and are committed
    // together.
    Batch batch;
    SetPayCount(GetPayCount() + 1);
    SetTotalPay(GetTotalPay() + price);
    if (price > GetMaxPay()) SetMaxPay(price);
    _readPayOrderData().push_back({Now(), price});
    _writePayOrderData();
}

float PlayerDataMgr::GetPayInLast7Days() {
    // This is a sliding window of 604800000 ms back from now, not seven calendar days. An order
    // exactly that old still counts.
    constexpr int64_t kWeekMs = int64_t{7} * 86400000;
    int64_t now = Now().Ticks();
    float sum = 0;
    for (const auto& order : _readPayOrderData())
        if (now - order.Time.Ticks() <= kWeekMs) sum += order.Price;
    return sum;
}

// ---- rewards of purchases that no seller granted

namespace {
// Counted pairs stored as "a_n,b_n": entries that are no such pair, with a first number below
// `minFirst` or a count that is not positive, are logged under `op` and skipped.
std::vector<std::pair<int, int>> ReadCountedPairs(const std::string& text, int64_t minFirst, const char* op) {
    // For "3_2,x,5_1" the result is {3, 2} and {5, 1}, with "x" logged. Empty text gives an empty
    // list, and a comma at the very end adds no entry.
    std::vector<std::pair<int, int>> out;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(',', from);
        if (end == std::string::npos) end = text.size();
        std::string_view entry(text.data() + from, end - from);
        // The position moves on before the entry is checked, so the continue below cannot loop on
        // the same damaged entry.
        from = end + 1;
        size_t gap = entry.find('_');
        auto first = gap == std::string_view::npos ? std::nullopt : eng::ParseInt(entry.substr(0, gap));
        auto count = gap == std::string_view::npos ? std::nullopt : eng::ParseInt(entry.substr(gap + 1));
        // Both numbers must have parsed before they are dereferenced, so the order of these tests
        // matters. The bounds make the casts to int below lossless.
        if (!first || !count || *first < minFirst || *first > INT_MAX || *count <= 0 || *count > INT_MAX) {
            ZLog::ErrorFormat("PlayerDataMgr.{0} failed, damaged entry {1}", op, entry);
            continue;
        }
        out.emplace_back(static_cast<int>(*first), static_cast<int>(*count));
    }
    return out;
}
}  // namespace

std::vector<RewardItem> PlayerDataMgr::GetPendingPurchaseRewards() const {
    std::vector<RewardItem> out;
    // INT_MIN lets any int through as a kind, negative ones included; the cast below does not
    // check that the number names a known PropType.
    for (auto [kind, count] : ReadCountedPairs(GetString(PlayerDataKey::PendingPurchaseReward), INT_MIN,
                                               "GetPendingPurchaseRewards"))
        out.push_back({static_cast<PropType>(kind), count});
    return out;
}

void PlayerDataMgr::AddPendingPurchaseRewards(const std::vector<RewardItem>& rewards) {
    // New rewards are merged into the stored ones by kind: "1_5,2_3" plus 4 of kind 2 and 1 of
    // kind 7 becomes "1_5,2_7,7_1". Damaged entries were skipped on reading, so this rewrite drops
    // them.
    std::vector<RewardItem> all = GetPendingPurchaseRewards();
    for (const RewardItem& r : rewards) {
        // A count that is not positive would be logged as damaged at the next read, so it never
        // reaches the text.
        if (r.Count <= 0) continue;
        auto same = std::find_if(all.begin(), all.end(), [&](const RewardItem& a) { return a.Kind == r.Kind; });
        if (same == all.end()) all.push_back(r);
        else same->Count = ClampToInt(int64_t{same->Count} + r.Count);
    }
    std::string text;
    for (const RewardItem& r : all) {
        if (!text.empty()) text += ',';
        text += std::to_string(static_cast<int>(r.Kind)) + "_" + std::to_string(r.Count);
    }
    SetString(PlayerDataKey::PendingPurchaseReward, text);
}

void PlayerDataMgr::ClearPendingPurchaseRewards() { SetString(PlayerDataKey::PendingPurchaseReward, ""); }

// ---- purchases started and not yet reported

namespace {
using OpenCounts = std::vector<std::pair<int, int>>;  // package value, count

OpenCounts ReadOpenPurchases(const PlayerDataMgr& pd) {
    // Package values start at 0 here, so a negative one counts as damaged. Log lines carry this
    // one operation name whichever method triggered the read.
    return ReadCountedPairs(pd.GetString(PlayerDataKey::OpenPurchases), 0, "GetOpenPurchases");
}

void WriteOpenPurchases(PlayerDataMgr& pd, const OpenCounts& counts) {
    std::string text;
    for (const auto& [package, count] : counts) {
        // Dropping zero counts is how UseOpenPurchase removes a package; a stored "4_0" would be
        // reported as damaged.
        if (count <= 0) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(package) + "_" + std::to_string(count);
    }
    pd.SetString(PlayerDataKey::OpenPurchases, text);
}
}  // namespace

int PlayerDataMgr::GetOpenPurchases(StorePackage package) const {
    for (const auto& [p, count] : ReadOpenPurchases(*this))
        if (p == static_cast<int>(package)) return count;
    return 0;
}

void PlayerDataMgr::AddOpenPurchase(StorePackage package) {
    OpenCounts counts = ReadOpenPurchases(*this);
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == static_cast<int>(package); });
    // The first open purchase of a package appends an entry, and later ones raise its count, so a
    // package is not listed twice by this method.
    if (it == counts.end()) counts.emplace_back(static_cast<int>(package), 1);
    else it->second = ClampToInt(int64_t{it->second} + 1);
    WriteOpenPurchases(*this, counts);
}

bool PlayerDataMgr::UseOpenPurchase(StorePackage package) {
    OpenCounts counts = ReadOpenPurchases(*this);
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == static_cast<int>(package); });
    // With no open purchase of this package nothing is written, and the caller learns it from the
    // result.
    if (it == counts.end()) return false;
    // The reader returns positive counts only, so this reaches 0 at the lowest. From "4_1,6_2",
    // using package 4 leaves "6_2".
    --it->second;
    WriteOpenPurchases(*this, counts);
    return true;
}
