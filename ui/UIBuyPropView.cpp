/*
 * Sells a pack of three of one prop for coins in a popup that pauses the shooting while it is
 * open. The controller passes the prop and, if given, the difficulty that picks the skin. A
 * purchase takes the coins first, then credits the props, announces them and closes; if the coins
 * cannot be taken, the shop opens over the popup instead.
 */
#include "ui/UIBuyPropView.h"

#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/ShootManager.h"
#include "ui/PopupSkin.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIBuyPropViewBinding;

BG_UI_COMPONENT(UIBuyPropView, "UIBuyPropView");
BG_UI_BINDING(UIBuyPropViewBinding, "KTV_UI_BUY_PROP",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kMain, ui::Kind<ui::Image>()},
               {B::kInnerBg, ui::Kind<ui::Image>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kCloseBg, ui::Kind<ui::Image>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kIcon, ui::Kind<ui::Image>()},
               {B::kNum, ui::Kind<ui::Text>()},
               {B::kDesc, ui::Kind<ui::Text>()},
               {B::kBuy, ui::Kind<ui::Button>()},
               {B::kPrice, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(BuyProp, UIBuyPropCtrl);

void UIBuyPropView::DescribeFields(ui::FieldSet<UIBuyPropView>& f) {
    PopupSkin::Fields(f, &UIBuyPropView::Skin);
}

void UIBuyPropCtrl::SetArgs(const UIArgs& args) {
    UIBuyPropView* v = View();
    // With no arguments the popup keeps the prop it had before.
    if (!v || args.empty()) return;
    v->SetProp(UIArg<PropType>(Id(), args, 0, PropType::Coin));
    // Without a difficulty the skin of the previous open stays.
    if (args.size() > 1) v->SetHardSkin(static_cast<int>(UIArg<LevelDifficulty>(Id(), args, 1, LevelDifficulty::Normal)));
}

void UIBuyPropView::OnInit() {
    UIViewBase::OnInit();
    _bodyImage = Get<ui::Image>(kMain);
    PopupSkin::BindBgClose(Find(kBg), [this] { _onClose(); });
    BindClick(kClose, [this] { _onClose(); });
    BindClick(kBuy, [this] { _onBuy(); });
    // A fixed label that has to match the amount credited in _onBuy; change both together.
    if (ui::Text* t = Get<ui::Text>(kNum)) t->setText("x3");
}

void UIBuyPropView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitle), "BuyProps");
    // The description depends on _kind, yet SetProp updates only the icon and the price, so this
    // text changes when the texts are refreshed.
    lang.SetPropDesc(Get<ui::Text>(kDesc), _kind);
}

eng::Routine UIBuyPropView::OpenAnim() {
    // The pause is set under its own reason, and CloseAnim clears that same reason, so the two
    // calls must stay paired. It is lifted as closing begins.
    ShootManager::Instance().IsPaused.Set(PauseReason::BuyProp, true);
    return PopScaleAnim(Find(kMain));
}

eng::Routine UIBuyPropView::CloseAnim() {
    ShootManager::Instance().IsPaused.Set(PauseReason::BuyProp, false);
    return EmptyAnim();
}

void UIBuyPropView::SetProp(PropType kind) {
    _kind = kind;
    if (ui::Image* img = Get<ui::Image>(kIcon)) img->setSprite(ResRef::GetPropSprite(kind));
    if (ui::Text* t = Get<ui::Text>(kPrice)) t->setText(std::to_string(ConfigMgr::Instance().GetPropPrice(kind)));
}

void UIBuyPropView::SetHardSkin(int difficulty) {
    // Every difficulty other than Normal shares the one hard skin.
    const bool hard = difficulty != static_cast<int>(LevelDifficulty::Normal);
    PopupSkin::Apply(Skin, hard, {_bodyImage.get(), Get<ui::Image>(kInnerBg), nullptr, Get<ui::Image>(kCloseBg)});
    PopupSkin::SetOutlineColor(Find(kTitle), hard ? 0x612DB5 : 0x0056C3);
}

// Picks the shop's tag and category for a prop. Only the three PropPre kinds depend on the scene:
// PropPreBall3 gives G5 in the game scene and L1 elsewhere, while MatchPropBomb gives G1 in both.
// Any other kind gets L and an empty category.
std::pair<const char*, const char*> UIBuyPropView::ShopArgs(PropType kind, bool inGameScene) {
    switch (kind) {
        case PropType::PropPreBall3: return {inGameScene ? "G5" : "L1", "PreProp"};
        case PropType::PropPreRocket: return {inGameScene ? "G6" : "L2", "PreProp"};
        case PropType::PropPreMove3: return {inGameScene ? "G7" : "L3", "PreProp"};
        case PropType::MatchPropBomb: return {"G1", "MatchProp"};
        case PropType::MatchPropSame: return {"G2", "MatchProp"};
        case PropType::MatchPropHorizon: return {"G3", "MatchProp"};
        case PropType::MatchPropRocket: return {"G4", "MatchProp"};
        default: return {"L", ""};
    }
}

void UIBuyPropView::_onClose() { UIMgr::Instance().Close(UIId::BuyProp); }

void UIBuyPropView::_onBuy() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int price = ConfigMgr::Instance().GetPropPrice(_kind);
    // The result of the charge decides the purchase, so there is no separate balance check. On
    // failure nothing is credited and the popup stays open beneath the shop.
    if (!data.AddProp(PropType::Coin, -price, ResourceChangeReason::BuyPropCost)) {
        const auto [tag, category] = ShopArgs(_kind, eng::SceneManager::Active().name() == "Game");
        // Converted to std::string so that the arguments own their text and carry that type, not a
        // character pointer.
        UIMgr::Instance().Open(UIId::Shop, MakeUIArgs(std::string(tag), std::string(category)));
        return;
    }
    data.AddProp(_kind, 3, ResourceChangeReason::BuyPropGet);
    // Sent after the props are credited, so listeners that read the count find the three new ones
    // included.
    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp, _kind);
    _onClose();
}
