#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The seed policy: fixed random seeds for a player's attempts at a level, by country and by
// the number of earlier failures. JSON with these field names as keys, in this order:
//   {"country":[{"country":"other","data":[{"level":12,"data":[{"times":0,"seeds":[5,6]}]}]}]}
// A missing array reads as empty, and null entries of an array are dropped.

// Seeds to use in order, one per attempt, from this many earlier failures of the level on.
struct RandomSeedLevelTimesData {
    int times = 0;
    std::vector<int> seeds;
    bool operator==(const RandomSeedLevelTimesData&) const = default;
};

struct RandomSeedLevelData {
    int level = 0;
    std::vector<RandomSeedLevelTimesData> data;
    bool operator==(const RandomSeedLevelData&) const = default;
};

// A lower-case country code as the native layer reports it, or "other" for every country
// without an entry of its own.
struct RandomSeedCountryData {
    static constexpr const char* kOther = "other";
    std::string country;
    std::vector<RandomSeedLevelData> data;
    bool operator==(const RandomSeedCountryData&) const = default;
};

struct RandomSeedData {
    std::vector<RandomSeedCountryData> country;
    bool operator==(const RandomSeedData&) const = default;

    // Nothing, with the reason in *error, for text that is no JSON or has a field of the wrong
    // type.
    static std::optional<RandomSeedData> Parse(std::string_view text, std::string* error = nullptr);
    // Compact JSON, keys in record order; Parse reads it back to an equal policy.
    std::string ToJson() const;
};
