/*
 * Converts between calendar fields and a count of milliseconds since 0001-01-01, using Gregorian
 * leap rules throughout. DayNumber is the base for Ticks, the weekday and the day of the year, and
 * FromTicks is its inverse with the time of day added. Parse checks the ranges of what it reads,
 * while Make stores its arguments unchecked. DeviceClock returns local time, or a fake time that
 * moves on with the engine's unscaled time.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Time.h"

namespace eng {

namespace {
constexpr int64_t kMsPerDay = 86400000LL;
// Days before each month in a common year, indexed by month - 1; leap days are added by the
// callers.
constexpr int kCumDays[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

int64_t DaysBeforeYear(int y) {
    // Counts the full years before y, so year 1 gives 0 and 2001 gives 730000 + 500 - 20 + 5 =
    // 730485.
    int64_t p = y - 1;
    return p * 365 + p / 4 - p / 100 + p / 400;
}
}  // namespace

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
    if (m < 1 || m > 12) return 30;
    int d = kCumDays[m] - kCumDays[m - 1];
    return (m == 2 && IsLeapYear(y)) ? d + 1 : d;
}

DateTime DateTime::Make(int y, int mo, int d, int h, int mi, int s, int ms) {
    DateTime t;
    t.year = y; t.month = mo; t.day = d; t.hour = h; t.minute = mi; t.second = s; t.millisecond = ms;
    return t;
}

// Zero-based, with 0001-01-01 as day 0. For 2000-03-01 it is 730119 + 59 + 0, plus 1 for the leap
// day, so 730179. The month must be 1 to 12, since it indexes the table unchecked.
int64_t DateTime::DayNumber() const {
    int64_t days = DaysBeforeYear(year) + kCumDays[month - 1] + (day - 1);
    if (month > 2 && IsLeapYear(year)) ++days;
    return days;
}

int64_t DateTime::Ticks() const {
    return DayNumber() * kMsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millisecond;
}

DateTime DateTime::FromTicks(int64_t ms) {
    if (ms < 0) ms = 0;
    int64_t days = ms / kMsPerDay;
    int64_t rest = ms % kMsPerDay;
    // Find the year with a 400-year cycle walk.
    int64_t n400 = days / 146097; days %= 146097;
    // The last day of a 400-year cycle would give a fifth century, so the quotient is capped at 3;
    // n1 needs the same cap on the last day of a leap year. Day 146096 thus becomes 31 December of
    // year 400, not a day in year 401.
    int64_t n100 = days / 36524; if (n100 == 4) n100 = 3; days -= n100 * 36524;
    int64_t n4 = days / 1461; days %= 1461;
    int64_t n1 = days / 365; if (n1 == 4) n1 = 3; days -= n1 * 365;
    DateTime t;
    t.year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    bool leap = IsLeapYear(t.year);
    int m = 1;
    while (m < 12) {
        // The end of February already includes the leap day, but a month's start shifts only from
        // March on. In a leap year, day 59 is below 60, so it stays in February as 59 - 31 + 1 =
        // 29.
        int end = kCumDays[m] + ((leap && m >= 2) ? 1 : 0);
        if (days < end) break;
        ++m;
    }
    int start = kCumDays[m - 1] + ((leap && m > 2) ? 1 : 0);
    t.month = m;
    t.day = static_cast<int>(days - start + 1);
    t.millisecond = static_cast<int>(rest % 1000); rest /= 1000;
    t.second = static_cast<int>(rest % 60); rest /= 60;
    t.minute = static_cast<int>(rest % 60); rest /= 60;
    t.hour = static_cast<int>(rest);
    return t;
}

int DateTime::DayOfWeek() const { return static_cast<int>((DayNumber() + 1) % 7); }  // 0001-01-01 was a Monday

int DateTime::DayOfYear() const { return static_cast<int>(DayNumber() - DaysBeforeYear(year)) + 1; }

DateTime DateTime::AddMonths(int months) const {
    // Months are counted from zero so that division carries the year: 2023-11-30 plus 3 gives
    // 24289, which is 2024 month 2, and the day is cut to 29. Results before year 1 become
    // MinValue.
    int total = (year * 12 + (month - 1)) + months;
    int y = total / 12, m = total % 12 + 1;
    if (y < 1) return MinValue();
    DateTime t = *this;
    t.year = y; t.month = m;
    if (t.day > DaysInMonth(y, m)) t.day = DaysInMonth(y, m);
    return t;
}

std::string DateTime::ToText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    // Reads exactly len digits and leaves out untouched on failure; signs and blanks are refused,
    // so the fields cannot be negative.
    auto num = [&](size_t pos, size_t len, int& out) {
        if (pos + len > text.size()) return false;
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i) {
            char ch = text[i];
            if (ch < '0' || ch > '9') return false;
            v = v * 10 + (ch - '0');
        }
        out = v;
        return true;
    };
    DateTime t;
    if (text.size() < 10 || !num(0, 4, t.year) || text[4] != '-' || !num(5, 2, t.month) || text[7] != '-' ||
        !num(8, 2, t.day))
        return std::nullopt;
    if (text.size() > 10) {
        if (text.size() < 19 || text[10] != ' ' || !num(11, 2, t.hour) || text[13] != ':' || !num(14, 2, t.minute) ||
            text[16] != ':' || !num(17, 2, t.second))
            return std::nullopt;
        if (text.size() > 19) {
            if (text[19] != '.' || text.size() < 21 || text.size() > 23) return std::nullopt;
            int ms = 0;
            if (!num(20, text.size() - 20, ms)) return std::nullopt;
            // Pads a short fraction to milliseconds: ".5" reads as 5 and becomes 500.
            for (size_t k = text.size() - 20; k < 3; ++k) ms *= 10;
            t.millisecond = ms;
        }
    }
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

namespace {
struct FakeClock {
    bool on = false;
    DateTime base;
    double unscaledAtSet = 0;
};
FakeClock& Fake() {
    static FakeClock f;
    return f;
}
}  // namespace

DateTime DeviceClock::Now() {
    auto& f = Fake();
    // Adding 0.5 rounds the elapsed time to the nearest millisecond, so a tiny floating-point
    // shortfall does not lose one.
    if (f.on) return f.base.AddMilliseconds(static_cast<int64_t>((Time::unscaledTime() - f.unscaledAtSet) * 1000.0 + 0.5));
    auto now = std::chrono::system_clock::now();
    std::time_t tt = std::chrono::system_clock::to_time_t(now);
    std::tm lt{};
    localtime_r(&tt, &lt);
    // Taken from the same reading as the seconds, so the two cannot straddle a second boundary.
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return DateTime::Make(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, ms);
}

void DeviceClock::SetFake(const DateTime& now) {
    auto& f = Fake();
    f.on = true;
    f.base = now;
    f.unscaledAtSet = Time::unscaledTime();
}

void DeviceClock::ClearFake() { Fake().on = false; }
bool DeviceClock::IsFake() { return Fake().on; }

}  // namespace eng
