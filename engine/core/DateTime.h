#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Local wall-clock date and time as plain fields, with arithmetic on a millisecond count from
// 0001-01-01 00:00:00.000 (the minimum date). No time zones, no DST: a day is a calendar day.
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;

    static DateTime MinValue() { return {}; }
    static DateTime FromTicks(int64_t ms);  // ms since the minimum date
    static DateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0);
    static bool IsLeapYear(int y);
    static int DaysInMonth(int y, int m);

    int64_t Ticks() const;     // milliseconds since the minimum date
    int64_t DayNumber() const; // days since the minimum date
    int DayOfWeek() const;     // 0 = Sunday .. 6 = Saturday
    int DayOfYear() const;     // 1-based
    DateTime Date() const { return Make(year, month, day); }

    DateTime AddMilliseconds(int64_t ms) const { return FromTicks(Ticks() + ms); }
    DateTime AddSeconds(double s) const { return FromTicks(Ticks() + static_cast<int64_t>(s * 1000.0)); }
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
    DateTime AddMonths(int months) const;

    // Seconds from other to this (this - other).
    double SecondsSince(const DateTime& other) const { return (Ticks() - other.Ticks()) / 1000.0; }

    // "yyyy-MM-dd HH:mm:ss" — the one fixed, locale-free text form of stored dates.
    std::string ToText() const;
    // Parses "yyyy-MM-dd HH:mm:ss" (optionally ".fff"), or "yyyy-MM-dd"; nothing when malformed.
    static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime& o) const { return Ticks() <=> o.Ticks(); }
    bool operator==(const DateTime& o) const { return Ticks() == o.Ticks(); }
};

// The device's local clock. Injectable: tests fix it to a date, and it then runs on with the
// game's unscaled time, so stepping frames crosses midnight deterministically.
class DeviceClock {
public:
    static DateTime Now();
    static void SetFake(const DateTime& now);  // fixed start, advances with unscaled time
    static void ClearFake();
    static bool IsFake();
};

}  // namespace eng
