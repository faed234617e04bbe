#pragma once
#include <string>

#include "engine/core/Component.h"

struct EditorSeedEntry;

// A seed row of the editor's seed panel: the entry at an index of the selected country's list
// (rebound after every sort), its times and seed fields, up, down, "Try" and "Del".
class EditorSeedItem : public eng::Component {
public:
    static constexpr const char* kTimesInput = "times_input";
    static constexpr const char* kSeedInput = "seed_inputs";
    static constexpr const char* kUpBtn = "up_btn";
    static constexpr const char* kDownBtn = "down_btn";
    static constexpr const char* kPlayBtn = "play_btn";
    static constexpr const char* kTryTxt = "play_btn/try_txt";
    static constexpr const char* kDeleteBtn = "delete_btn";
    static constexpr const char* kDelTxt = "delete_btn/del_txt";

    void Init();
    void SetSeed(int index);
    // The bound entry of the selected country's list; null when unbound or gone.
    EditorSeedEntry* Entry() const;
    void Refresh();
    void OnTimesEdited(const std::string& text);
    void OnSeedEdited(const std::string& text);
    // -1 up, +1 down: swaps with the neighbour of equal times.
    void Move(int step);
    void OnPlayClick();
    void OnDeleteClick();

private:
    int _index = -1;
};
