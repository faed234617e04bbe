#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class RectTransform;
}

// The node paths of the star flight (KTV_UI_GET_STAR).
class UIGetStarViewBinding : public UIViewBase {
public:
    static constexpr const char* kStarsRect = "stars_rect";
};

// The star flight (UIId GetStar): up to three stars rise from a point, spread, dip and fly to a
// target one after another; each arrival counts one star into PlayerDataMgr::ShownStarCollect
// and announces OnRefreshStarCollect. A count above three flies three stars and counts the
// rest with the last arrival. The view closes itself after the last star.
//   UIMgr::Instance().Open(UIId::GetStar, MakeUIArgs(startWorld, targetWorld, 2));
class UIGetStarView : public UIGetStarViewBinding {
public:
    static constexpr int kMaxStars = 3;
    static constexpr float kStarDelay = 0.2f;
    // The three star rects under "stars_rect".
    std::vector<eng::Ref<eng::ui::RectTransform>> Stars;
    static void DescribeFields(eng::ui::FieldSet<UIGetStarView>& f);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

    // The flight's arguments (world positions); a count below 0 is taken as 0 with an error line.
    void SetFlight(eng::Vec3 start, eng::Vec3 target, int count);
    // Star k's first stop above the start for a flight of `count` stars.
    static eng::Vec2 SpreadOffset(int k, int count);

    // For tests: stars still in flight.
    int Remaining() const { return _remaining; }

private:
    static eng::Routine _flight(eng::Ref<UIGetStarView> self, uint64_t epoch, eng::Vec3 start, eng::Vec3 target, int count);
    static eng::Routine _starRoutine(eng::Ref<UIGetStarView> self, uint64_t epoch, int k, float delay, eng::Vec2 from,
                                     eng::Vec2 stop, eng::Vec2 to, int counts);

    eng::Vec3 _start{}, _target{};
    std::vector<eng::Sequence> _sequences;
    int _count = 0;
    int _remaining = 0;
    // Changes on every hide: routines of an earlier opening count nothing more.
    uint64_t _epoch = 0;
};

// The star flight's controller: [start world position, target world position, count].
class UIGetStarCtrl : public UICtrl<UIGetStarView> {
public:
    void SetArgs(const UIArgs& args) override;
};
