// The store section of PlayerDataMgr: typed access, encodings and cached lists.
#include <algorithm>
#include <charconv>
#include <climits>

#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Settings.h"  // ParseInt
#include <optional>

namespace {
eng::PrefStore& Store() { return eng::PrefStore::Get(); }

// The parts are views into text, so text must outlive them. Empty text gives no parts, while a
// separator has a part on either side of it: "3_7" gives "3" and "7", and "3_" gives "3" and an
// empty part.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        // After a trailing separator start equals text.size(), which substr still accepts, so the
        // last part comes out empty and the loop ends.
        start = at + 1;
    }
    return parts;
}

// The reverse of Split: an empty list gives empty text, which Split turns back into an empty list.
// Items are not escaped, so text(item) must not contain sep.
template <class T, class F>
std::string Join(const std::vector<T>& items, char sep, F&& text) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += sep;
        out += text(items[i]);
    }
    return out;
}

// A list entry as an int; anything that is not a decimal int reads as 0.
int ParseIntOrZero(std::string_view text) {
    auto v = eng::ParseInt(text);
    // Checked before the cast, so 3000000000 reads as 0 and not as a wrapped negative number.
    if (!v || *v < INT_MIN || *v > INT_MAX) return 0;
    return static_cast<int>(*v);
}

// Prices: shortest text that reads back as the same float, '.' decimals whatever the locale.
std::string FloatText(float v) {
    // The shortest form of a float needs about 15 characters at most, so to_chars cannot run out
    // of room and res.ec goes unchecked. It writes no terminator, hence the length from res.ptr.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// from_chars skips no leading blanks, so they are cut first. The number must then fill the whole
// text: " 4.99 " gives 4.99, but "4.99x" and blank text give nullopt.
std::optional<float> ParseFloatText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    float v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// A stored date text; empty is the minimum date, an unreadable one too, with a warning.
eng::DateTime ParseDate(std::string_view text, std::string_view where) {
    if (text.empty()) return eng::DateTime::MinValue();
    if (auto d = eng::DateTime::Parse(text)) return *d;
    ZLog::WarnFormat("PlayerDataMgr.GetTime failed, {0} holds the unreadable date \"{1}\"", where, text);
    return eng::DateTime::MinValue();
}
}  // namespace

PlayerDataMgr::PlayerDataMgr() : PrevLoginTime(eng::DateTime::MinValue()) {}

PlayerDataMgr::Batch::Batch() : _transaction(Store()) {}

// The stored entry is named by ToString(key), so changing that text for a key would cut players
// off from the values they already have.
std::string PlayerDataMgr::KeyName(PlayerDataKey key) { return ToString(key); }

// Each season gets an entry of its own under the key, so setting one season's value leaves the
// others alone.
std::string PlayerDataMgr::SeasonKeyName(PlayerDataKey key, SeasonType season) {
    return Fmt("{0}_{1}", ToString(key), ToString(season));
}

// ---- generic typed access

int PlayerDataMgr::GetInt(PlayerDataKey key) const { return Store().GetInt(KeyName(key)); }
void PlayerDataMgr::SetInt(PlayerDataKey key, int value) { Store().SetInt(KeyName(key), value); }
void PlayerDataMgr::IncInt(PlayerDataKey key) { SetInt(key, GetInt(key) + 1); }

uint32_t PlayerDataMgr::GetUInt(PlayerDataKey key) const { return static_cast<uint32_t>(GetInt(key)); }
// The store holds the same 32 bits as a signed int: 4000000000 is stored as -294967296, and the
// cast in GetUInt turns it back.
void PlayerDataMgr::SetUInt(PlayerDataKey key, uint32_t value) { SetInt(key, static_cast<int>(value)); }

float PlayerDataMgr::GetFloat(PlayerDataKey key) const { return Store().GetFloat(KeyName(key)); }
void PlayerDataMgr::SetFloat(PlayerDataKey key, float value) { Store().SetFloat(KeyName(key), value); }

std::string PlayerDataMgr::GetString(PlayerDataKey key) const { return Store().GetString(KeyName(key)); }
// The cached lists below do not notice a text set here. Once a key's list has been read, change it
// through that list and its write method, or the next write replaces this text.
void PlayerDataMgr::SetString(PlayerDataKey key, std::string_view value) { Store().SetString(KeyName(key), value); }

// SetFlag stores 1 or 0, but any other nonzero value reads as true as well.
bool PlayerDataMgr::GetFlag(PlayerDataKey key) const { return GetInt(key) != 0; }
void PlayerDataMgr::SetFlag(PlayerDataKey key, bool value) { SetInt(key, value ? 1 : 0); }

eng::DateTime PlayerDataMgr::GetTime(PlayerDataKey key) const {
    std::string name = KeyName(key);
    // The name is passed along so that a warning about an unreadable date tells which entry holds
    // it.
    return ParseDate(Store().GetString(name), name);
}
void PlayerDataMgr::SetTime(PlayerDataKey key, const eng::DateTime& value) {
    Store().SetString(KeyName(key), value.ToText());
}

bool PlayerDataMgr::HasKey(PlayerDataKey key) const { return Store().HasKey(KeyName(key)); }

int PlayerDataMgr::GetSeasonInt(PlayerDataKey key, SeasonType season) const {
    return Store().GetInt(SeasonKeyName(key, season));
}
void PlayerDataMgr::SetSeasonInt(PlayerDataKey key, SeasonType season, int value) {
    Store().SetInt(SeasonKeyName(key, season), value);
}
eng::DateTime PlayerDataMgr::GetSeasonTime(PlayerDataKey key, SeasonType season) const {
    std::string name = SeasonKeyName(key, season);
    return ParseDate(Store().GetString(name), name);
}
void PlayerDataMgr::SetSeasonTime(PlayerDataKey key, SeasonType season, const eng::DateTime& value) {
    Store().SetString(SeasonKeyName(key, season), value.ToText());
}
std::string PlayerDataMgr::GetSeasonString(PlayerDataKey key, SeasonType season) const {
    return Store().GetString(SeasonKeyName(key, season));
}
void PlayerDataMgr::SetSeasonString(PlayerDataKey key, SeasonType season, std::string_view value) {
    Store().SetString(SeasonKeyName(key, season), value);
}

void PlayerDataMgr::Save() { Store().Flush(); }

// The caches must go together with the store: a list left behind would still be returned by the
// next read, and the next write would put the deleted data back. References obtained earlier from
// the read methods no longer hold.
void PlayerDataMgr::DeleteAll() {
    Store().DeleteAll();
    Store().Flush();
    _intLists.clear();
    _stringLists.clear();
    _payOrders.clear();
    // An empty _payOrders may also mean that no purchase was made, so only this flag makes the
    // next _readPayOrderData go to the store again.
    _payOrdersLoaded = false;
    _seasonAwards.clear();
}

// ---- cached lists

std::vector<int>& PlayerDataMgr::_readIntDataArray(PlayerDataKey key) {
    // The text is parsed on the first request for a key only. Later calls return the same list, so
    // a caller may change it in place and then store it with _writeIntDataArray.
    auto it = _intLists.find(key);
    if (it != _intLists.end()) return it->second;
    std::vector<int> list;
    // Kept in a named variable because the parts from Split point into it during the loop.
    std::string text = GetString(key);
    // An unreadable entry keeps its place as 0: "3_x_7" becomes 3, 0, 7.
    for (auto part : Split(text, '_')) list.push_back(ParseIntOrZero(part));
    return _intLists.emplace(key, std::move(list)).first->second;
}

// Needs an earlier _readIntDataArray for the key. Without one the stored text is left as it is,
// not replaced by an empty list.
void PlayerDataMgr::_writeIntDataArray(PlayerDataKey key) {
    auto it = _intLists.find(key);
    if (it == _intLists.end()) {
        ZLog::Error("PlayerDataMgr._writeIntDataArray failed, container is null");
        return;
    }
    SetString(key, Join(it->second, '_', [](int v) { return std::to_string(v); }));
}

// Unlike the int lists, this one drops repeats and keeps the first of each: "a,b,a" is read as a,
// b.
std::vector<std::string>& PlayerDataMgr::_readStringDataArray(PlayerDataKey key) {
    auto it = _stringLists.find(key);
    if (it != _stringLists.end()) return it->second;
    std::vector<std::string> list;
    std::string text = GetString(key);
    for (auto part : Split(text, ','))
        if (std::find(list.begin(), list.end(), part) == list.end()) list.emplace_back(part);
    return _stringLists.emplace(key, std::move(list)).first->second;
}

// An entry with a comma in it would be read back as two, so values added to these lists must not
// contain one.
void PlayerDataMgr::_writeStringDataArray(PlayerDataKey key) {
    auto it = _stringLists.find(key);
    if (it == _stringLists.end()) {
        ZLog::Error("PlayerDataMgr._writeStringDataArray, container is null");
        return;
    }
    SetString(key, Join(it->second, ',', [](const std::string& s) { return s; }));
}

// Not const, since the first question about a key loads its list into the cache.
bool PlayerDataMgr::_hasInt(PlayerDataKey key, int value) {
    const auto& list = _readIntDataArray(key);
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Returns true only when the list changed. The new text is set in the store at once, but Save is
// left to the caller.
bool PlayerDataMgr::_addUniqueInt(PlayerDataKey key, int value) {
    if (_hasInt(key, value)) return false;
    // _hasInt has loaded the list already, so this is the cached one, and the write below is sure
    // to find it.
    _readIntDataArray(key).push_back(value);
    _writeIntDataArray(key);
    return true;
}

bool PlayerDataMgr::_hasString(PlayerDataKey key, std::string_view value) {
    const auto& list = _readStringDataArray(key);
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool PlayerDataMgr::_addUniqueString(PlayerDataKey key, std::string_view value) {
    if (_hasString(key, value)) return false;
    _readStringDataArray(key).emplace_back(value);
    _writeStringDataArray(key);
    return true;
}

// ---- purchase records

const std::vector<PayOrderRecord>& PlayerDataMgr::GetPayOrders() { return _readPayOrderData(); }

std::vector<PayOrderRecord>& PlayerDataMgr::_readPayOrderData() {
    if (_payOrdersLoaded) return _payOrders;
    // Set before the parsing, and it stays set when the store holds no purchases, so an empty
    // history is not parsed again on each call.
    _payOrdersLoaded = true;
    _payOrders.clear();
    std::string timeText = GetString(PlayerDataKey::PayOrderTime);
    std::string priceText = GetString(PlayerDataKey::PayOrderPrice);
    auto times = Split(timeText, ',');
    auto prices = Split(priceText, ',');
    // Times and prices are two texts matched by position, and an entry without a partner is
    // dropped: three times and two prices give two records.
    size_t n = std::min(times.size(), prices.size());
    for (size_t i = 0; i < n; ++i) {
        PayOrderRecord r;
        r.Time = ParseDate(times[i], KeyName(PlayerDataKey::PayOrderTime));
        // A price that cannot be read costs only the price: the record stays, with its date and
        // the Price it was constructed with, and later pairs stay aligned.
        if (auto p = ParseFloatText(prices[i])) {
            r.Price = *p;
        } else {
            ZLog::WarnFormat("PlayerDataMgr._readPayOrderData failed, unreadable price \"{0}\"", prices[i]);
        }
        _payOrders.push_back(r);
    }
    return _payOrders;
}

// Both texts come from the same list, so their counts match for the next read. The prices can be
// joined with commas because FloatText writes '.' decimals in every locale. Unlike the other list
// writers, this one also calls Save.
void PlayerDataMgr::_writePayOrderData() {
    if (!_payOrdersLoaded) {
        ZLog::Error("PlayerDataMgr._writePayOrderData failed, _payOrderData is null");
        return;
    }
    SetString(PlayerDataKey::PayOrderTime, Join(_payOrders, ',', [](const PayOrderRecord& r) { return r.Time.ToText(); }));
    SetString(PlayerDataKey::PayOrderPrice, Join(_payOrders, ',', [](const PayOrderRecord& r) { return FloatText(r.Price); }));
    Save();
}

// ---- season award pairs

std::vector<std::pair<int, int>>& PlayerDataMgr::_readSeasonAwardState(SeasonType season) {
    auto it = _seasonAwards.find(season);
    if (it != _seasonAwards.end()) return it->second;
    std::vector<std::pair<int, int>> pairs;
    std::string text = GetSeasonString(PlayerDataKey::SeasonAwardState, season);
    // Each pair is "free,premium", each 0 or 1; a damaged pair reads as nothing taken and the
    // others are kept.
    int damaged = 0;
    if (!text.empty())
        for (auto part : Split(text, '_')) {
            // The length is tested first, which keeps part[1] and part[2] in range. "1,0_1,x_1,1"
            // gives (1,0), (0,0), (1,1), so the pairs after a damaged one keep their index.
            const bool ok = part.size() == 3 && part[1] == ',' && (part[0] == '0' || part[0] == '1') && (part[2] == '0' || part[2] == '1');
            if (!ok) ++damaged;
            pairs.emplace_back(ok ? part[0] - '0' : 0, ok ? part[2] - '0' : 0);
        }
    // One message covers the whole text, however many pairs are damaged.
    if (damaged > 0)
        ZLog::ErrorFormat("PlayerDataMgr._readSeasonAwardState failed, {0} damaged pairs in \"{1}\" of {2}", damaged, text,
                          ToString(season));
    return _seasonAwards.emplace(season, std::move(pairs)).first->second;
}

// Does nothing for a season whose pairs were never read. Each number must be 0 or 1, since the
// reader takes anything else for a damaged pair.
void PlayerDataMgr::_writeSeasonAwardState(SeasonType season) {
    auto it = _seasonAwards.find(season);
    if (it == _seasonAwards.end()) return;
    SetSeasonString(PlayerDataKey::SeasonAwardState, season, Join(it->second, '_', [](const std::pair<int, int>& p) {
                        return Fmt("{0},{1}", p.first, p.second);
                    }));
}
