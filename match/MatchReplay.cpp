// Replaying a shot record: the checked records, the replay's entry and the routine that fires
// them one by one.
#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "board/BoardLock.h"
#include "board/BubbleGrid.h"
#include "core/Fmt.h"
#include "core/PropType.h"
#include "core/ResRef.h"
#include "core/SceneMgr.h"
#include "ui/UIMgr.h"
#include "core/ZLog.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"

std::optional<std::vector<int>> MatchLogic::ParseShootRecord(std::string_view record) {
    std::vector<int> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(record.find('_', start), record.size());
        const std::string_view field = record.substr(start, end - start);
        // from_chars takes a leading minus only, no plus, no blanks; the whole field must be read.
        int value = 0;
        const char* first = field.data();
        const char* last = first + field.size();
        const auto [ptr, ec] = std::from_chars(first, last, value);
        if (field.empty() || ec != std::errc() || ptr != last) return std::nullopt;
        fields.push_back(value);
        if (end == record.size()) break;
        start = end + 1;
    }
    const int type = fields[0];
    if (type < static_cast<int>(ItemType::BubbleRed) || type > static_cast<int>(ItemType::PropRocket)) return std::nullopt;
    const size_t wanted = type == static_cast<int>(ItemType::PropHorizon) ? 5 : 3;
    // A line booster may also have been fired without a hit cell.
    if (fields.size() != wanted && !(type == static_cast<int>(ItemType::PropHorizon) && fields.size() == 3))
        return std::nullopt;
    // A rocket's fields are its aim point, which may lie left of the board's origin.
    if (type != static_cast<int>(ItemType::PropRocket))
        for (size_t i = 1; i < fields.size(); ++i)
            if (fields[i] < 0) return std::nullopt;
    return fields;
}

bool MatchLogic::SetShootRecords(const std::vector<std::string>& records) {
    for (const std::string& record : records)
        if (!ParseShootRecord(record)) {
            ZLog::ErrorFormat("MatchLogic.SetShootRecords failed, bad record {0}", record);
            return false;
        }
    Recorder.Records = records;
    return true;
}

bool MatchLogic::StartReplay(const ShootRecorder& recorder) {
    if (!ResRef::LoadLevelData(recorder.Level, true)) {
        ZLog::ErrorFormat("MatchLogic.StartReplay failed, level {0} has no file", recorder.Level);
        return false;
    }
    // Checked before a match in play ends, which is cleared first: its clear would take the
    // records and the flag with it.
    if (!SetShootRecords(recorder.Records)) return false;
    if (_grid) {
        ClearMatch(true);
        Recorder.Records = recorder.Records;
    }
    FixedSeed = recorder.Seed;
    UseFixedSeed = true;
    IsReplaying = true;
    std::vector<PreGameProp> boosters;
    if (recorder.HasPreRocket) boosters.push_back(PreGameProp::Rocket);
    SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, recorder.Level, boosters, false, recorder.RealLevel));
    return true;
}

eng::Routine MatchLogic::_replayRoutine() {
    const BoardToken board(_grid.get());
    if (!board) co_return;
    // Every recorded cell must exist, however far the shots reached.
    for (int i = 0; i < 100; ++i) _grid->_addRow(false);
    eng::WaitAwaiter settle = eng::WaitSeconds(1);
    co_await settle;
    ShootManager& shooter = ShootManager::Instance();
    for (size_t index = 0; board && IsReplaying && index < Recorder.Records.size(); ++index) {
        // A copy: the shot may run while a retry replaces the list.
        const std::string record = Recorder.Records[index];
        shooter.ReplayShot(record);
        eng::WaitAwaiter run = eng::WaitWhile([this, board] { return board && _state == MatchState::Run; });
        co_await run;
        eng::WaitAwaiter locked = eng::WaitWhile([board] { return board && board.Get()->GetLockCount() > 0; });
        co_await locked;
        eng::WaitAwaiter queue = eng::WaitWhile([board, &shooter] { return board && shooter.IsQueueBusy(); });
        co_await queue;
        if (!board) co_return;
        eng::WaitAwaiter pause = eng::WaitSeconds(1);
        co_await pause;
    }
}
