#pragma once
#include "core/PropType.h"
#include "core/ZeventHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "match/MatchState.h"

namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

class AnimShow;

// One booster button of the match HUD (template KTV_UI_MATCH_PROP): the booster's icon while it
// is unlocked, the owned count (or the buy, unlimited or free mark), the energy bar of Bomb and
// Rocket (pulsing while full), the lock and a bobbing hint arrow. A tap loads the booster into
// the shooter: free from a full bar (it costs a move), else paid from the stock when it is
// fired; with none in stock it opens the purchase popup. The button hears its own events for
// as long as it exists, whether the HUD is open or not: the charge (OnAddMatchPropPro), the
// end of a booster shot (OnUsePropOver) and the hint arrow (ShowMatchPropArrow). Energy lives
// only here: 0 at every level start, never stored.
class UIMatchProp : public eng::Component {
public:
    // Template parts; each may be missing.
    eng::Ref<eng::ui::Button> Btn;
    eng::Ref<eng::ui::Image> Normal;
    eng::Ref<eng::ui::Image> Pro;
    eng::Ref<eng::ui::Image> PropImg;
    eng::Ref<eng::ui::Text> NumText;
    eng::Ref<eng::Node> NumInfiniteGo;
    eng::Ref<eng::Node> PropNumBg;  // "prop_num_bg"
    eng::Ref<eng::Node> AddBtn;
    eng::Ref<eng::Node> LimitFreeGo;  // "limit_free_go", with a text child
    eng::Ref<eng::ui::RectTransform> ArrowRect;
    eng::Ref<eng::Node> LockGo;
    eng::SpritePtr NormalBg, HardBg, NormalPro, HardPro;
    static void DescribeFields(eng::ui::FieldSet<UIMatchProp>& f);

    // Energy at which the bar is full: 25 for Bomb, 7 for Rocket, 0 (no bar) otherwise.
    static int MaxEnergyOf(MatchPropKind kind);
    // The stock item of a kind (MatchPropBomb ..); Coin for None.
    static PropType StockOf(MatchPropKind kind);
    // The kind of a stock item; None for anything that is not an in-level booster.
    static MatchPropKind KindOfStock(PropType stock);

    MatchPropKind Kind() const { return _kind; }
    int MaxEnergy() const { return _maxEnergy; }
    int Energy() const { return _energy; }
    void SetEnergy(int energy) { _energy = energy < 0 ? 0 : energy; }
    // The shown count: the stock, or -1 for unlimited or free (set by Refresh).
    int Count() const { return _count; }
    bool IsFull() const { return _maxEnergy >= 1 && _energy >= _maxEnergy; }

    void SetKind(MatchPropKind kind);
    void Init(MatchPropKind kind);
    void AddEnergy(int n);
    void ClearEnergy();
    // Recomputes and redraws everything; the energy bar moves at 2 fill units a second unless
    // immediate.
    void Refresh(bool immediate);
    void ResetEnergy();
    void ShowArrow(bool show);
    void SetHardSkin(bool hard);
    void RefreshText();
    bool IsUnlocked() const;
    // The tap (also the HUD's after a purchase).
    void Use();
    // The pulse of the full bar (on Pro), when the template has one.
    AnimShow* FullAnim() const;

protected:
    void OnAttach() override;
    void OnDestroy() override;

private:
    // The listener of Btn, the arrow's bob and the pulse, once the template's fields are set.
    void _bind();
    void _completeFill(bool unlocked, bool full);
    void _onAddEnergy(const EventArgs& args);
    void _onUsePropOver(const EventArgs& args);
    void _onShowArrow(const EventArgs& args);

    MatchPropKind _kind = MatchPropKind::None;
    int _maxEnergy = 0;
    int _energy = 0;
    int _count = 0;
    eng::Tween _fillTween;
    eng::Tween _arrowTween;
    eng::Ref<AnimShow> _fullAnim;
    bool _bound = false;
};
