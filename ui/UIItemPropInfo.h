#pragma once
#include <string>

#include "core/PropType.h"
#include "core/RewardItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// A reward or booster icon with its count ("x3"), as the reward lists, the victory screens and
// the offers show them. The icon is the kind's prop sprite (none for kinds without one).
//
//   info->SetAward({PropType::MatchPropBomb, 2});   // the bomb icon, "x2"
class UIItemPropInfo : public eng::Component {
public:
    eng::Ref<eng::ui::Image> PropIconImg;
    eng::Ref<eng::ui::Text> PropNumTxt;
    PropType Kind = PropType::None;
    int Count = 0;
    static void DescribeFields(eng::ui::FieldSet<UIItemPropInfo>& f) { DescribeBase(f); }

    void SetAward(const RewardItem& award) { SetInfo(award.Kind, award.Count); }
    virtual void SetInfo(PropType kind, int count);
    virtual std::string GetCountText() const;

protected:
    template <class T>
    static void DescribeBase(eng::ui::FieldSet<T>& f) {
        f.Field("PropIconImg", &UIItemPropInfo::PropIconImg)
            .Field("PropNumTxt", &UIItemPropInfo::PropNumTxt)
            .Field("Kind", &UIItemPropInfo::Kind)
            .Field("Count", &UIItemPropInfo::Count);
    }
};

// The icon of the shop and reward lists: coins show the plain number, chests no count and a
// slightly larger icon; icon and count are placed for each case.
class UIItemPropInfoCommon : public UIItemPropInfo {
public:
    static void DescribeFields(eng::ui::FieldSet<UIItemPropInfoCommon>& f) { DescribeBase(f); }
    void SetInfo(PropType kind, int count) override;
    std::string GetCountText() const override;
    // Kinds 901..998: the chests and boxes.
    static bool IsBoxKind(PropType kind) {
        const int k = static_cast<int>(kind);
        return k > static_cast<int>(PropType::BoxPropStart) && k < static_cast<int>(PropType::BoxPropEnd);
    }
};

// The icon of the add-moves offers, on one of three backgrounds.
class UIAddMovePropInfo : public UIItemPropInfo {
public:
    eng::Ref<eng::ui::Image> Bg;
    eng::SpritePtr Bg1, Bg2, Bg3;
    static void DescribeFields(eng::ui::FieldSet<UIAddMovePropInfo>& f);
    // 0 -> Bg1, 1 -> Bg2, any other index -> Bg3; nothing without a background image.
    void SetBg(int index);
};
