#pragma once
#include "core/PropType.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "match/MatchState.h"

namespace eng {
class Node;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

// One pre-level booster of the level start popup and the fail screen: the owned count (or the
// unlimited mark), the lock before level 5, the selection tick and, while a timed grant of the
// booster runs, its countdown. A tap selects or unselects it, or opens the booster purchase
// popup when none is owned. The owner view refreshes it and decides what is paid.
class UIPrePropSelector : public eng::Component {
public:
    eng::Ref<eng::ui::Image> bg, normal_bg, select_bg, icon_back, icon;
    eng::Ref<eng::Node> add_go, select_go, num_infinite_go, limit_time_go;
    // The count's badge, shown and hidden with the count.
    eng::Ref<eng::Node> num_bg;
    eng::Ref<eng::ui::Text> num_txt, limit_time_txt;
    eng::SpritePtr NormalBg, HardBg, NormalNormalBg, NormalHardBg;
    static void DescribeFields(eng::ui::FieldSet<UIPrePropSelector>& f);

    // The booster's stock item (PropPreBall3 ...) and its timed grant (101 + kind).
    static PropType StockItem(PreGameProp kind);
    static PropType LimitItem(PreGameProp kind);

    void Init(bool hard, PreGameProp kind, bool guideFree);
    void Refresh();
    bool IsUnlocked() const;
    bool IsUnlimited() const { return _guideFree || _limited; }
    void _onClick();
    void SetLimited(bool on);
    // The countdown: "mm:ss" below an hour, "hh:mm:ss" otherwise (whole days are not shown).
    void SetLimitTime(double seconds);
    static std::string FormatLimitTime(double seconds);

    PreGameProp Kind() const { return _kind; }
    bool IsSelected() const { return _selected; }
    int Count() const { return _count; }
    bool IsLimited() const { return _limited; }

private:
    PreGameProp _kind = PreGameProp::Ball3;
    bool _selected = false;
    int _count = 0;
    bool _limited = false;
    bool _guideFree = false;
    bool _bound = false;
};

// One entry of the row of running timed grants: the grant's icon and remaining time.
class UILimitPropInfo : public eng::Component {
public:
    eng::Ref<eng::ui::RectTransform> SelfRect;
    eng::Ref<eng::ui::Image> IconImg;
    eng::Ref<eng::ui::Text> TimeTxt;
    static void DescribeFields(eng::ui::FieldSet<UILimitPropInfo>& f);

    // The entry's own rect (SelfRect, or the rect of its object).
    eng::ui::RectTransform* Rect();
    void SetProp(PropType kind);
    // "mm:ss" below an hour, "{h}h{m}" otherwise (the total hours).
    void SetRemainTime(double seconds);
    static std::string FormatRemainTime(double seconds);
    PropType Kind() const { return _kind; }

private:
    PropType _kind = PropType::Coin;
};
