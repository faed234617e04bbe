#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The record of a level's shots: the seed, the board's first view and one text per shot. The
// match fills the level's part when it is created and empties it when it is cleared. Its JSON
// (ToJson) goes into the early levels' play reports and plays the level again (StartReplay).
//
//   std::optional<ShootRecorder> r = ShootRecorder::FromJson(text);   // null: logged why
//   if (r) MatchLogic::Instance().StartReplay(*r);
struct ShootRecorder {
    int Seed = 0;
    int ShowLines = 0;
    int Level = 0;
    int RealLevel = 0;
    bool HasPreRocket = false;
    std::vector<std::string> Records;

    void Clear() { *this = ShootRecorder{}; }

    // The six fields in order under their names, no white space.
    std::string ToJson() const;
    // Reads ToJson's form back; text that is no object, or a field missing or of the wrong
    // type, logs "ShootRecorder.FromJson failed, ..." and answers nothing. The records' texts
    // are checked where they are used (MatchLogic::SetShootRecords).
    static std::optional<ShootRecorder> FromJson(std::string_view text);
    // FromJson of a file's text; a file that cannot be read logs "ShootRecorder.FromFile failed".
    static std::optional<ShootRecorder> FromFile(const std::string& path);
};
