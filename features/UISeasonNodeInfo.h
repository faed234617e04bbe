#pragma once
#include "core/ConfigTables.h"
#include "core/SeasonType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"

namespace eng {
class Node;
namespace ui {
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace eng
class UIItemPropInfo;

// One task row of the season pass (template KTV_UI_SEASON_NODE): the free reward on the left,
// the premium reward on the right, the task number on the track between them with its lines
// to the rows above and below, claim buttons, taken marks and the premium lock.
class UISeasonNodeInfo : public eng::Component {
public:
    eng::ui::TemplateRef ItemPrefab, ItemPrefabFree;
    eng::Ref<eng::ui::RectTransform> FreeAwardPos, PremiumAwardPos;
    eng::Ref<eng::ui::RectTransform> SelfRect;
    eng::Ref<eng::ui::Image> TopLine, BottomLine, Pro;
    eng::Ref<eng::Node> FreeAwardBtn, PremiumAwardBtn, FreeClaimBtn, PremiumClaimBtn;
    eng::Ref<eng::ui::Text> FreeClaimTxt, PremiumClaimTxt;
    eng::Ref<eng::Node> FreeAwardNone, FreeAwardMark, PremiumAwardMark, Lock;
    eng::Ref<eng::ui::Image> TaskImg;
    eng::SpritePtr PreTaskSp, CurTaskSp, AfterTaskSp;
    eng::Ref<eng::ui::Text> TaskTxt;
    static void DescribeFields(eng::ui::FieldSet<UISeasonNodeInfo>& f);

    // The two reward widgets, made once and scaled up to the row.
    void Init();
    // Shows task `index` of a cycle of `count` tasks, from the stored progress of the track.
    void Setup(SeasonType type, int index, int count, const SeasonTaskConfig& task);
    // Both claim texts ("Claim").
    void RefreshText();
    // Drags that start on the four buttons scroll the list.
    void ForwardDrags(eng::Ref<eng::ui::ScrollRect> scroll);

    UIItemPropInfo* FreeProp() const { return _freeProp.get(); }
    UIItemPropInfo* PremiumProp() const { return _premiumProp.get(); }
    SeasonType Type() const { return _type; }
    int Index() const { return _index; }
    const SeasonTaskConfig& Task() const { return _task; }

    static constexpr float kPropScale = 1.436f;

private:
    eng::Ref<UIItemPropInfo> _freeProp, _premiumProp;
    SeasonType _type = SeasonType::Normal;
    int _index = -1;
    SeasonTaskConfig _task;
};
