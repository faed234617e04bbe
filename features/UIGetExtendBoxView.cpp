/*
 * Plays the opening of a reward box and the gathering of its contents when the player claims.
 * SetBox stores the kind and items, OnShow starts _openRoutine, and a click starts _claimRoutine,
 * which closes the view and opens the coin flight. Both routines carry the _opening number they
 * began with and stop after a wait if it has changed. Each also holds one count of the input block
 * through InputHold, which OnHide can give back early. The reward widgets are kept from one
 * showing to the next, while the box itself is built anew.
 */
#include "features/UIGetExtendBoxView.h"

#include <cmath>

#include "core/ExtensionUtil.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/fx/Skeleton.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "core/LanguageMgr.h"
#include "ui/UIArgs.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIGetExtendBoxViewBinding;

BG_UI_COMPONENT(UIGetExtendBoxView, "UIGetExtendBoxView");
BG_UI_BINDING(UIGetExtendBoxViewBinding, "KTV_UI_GET_EXTEND_BOX",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kBoxPosRect, ui::Kind<ui::RectTransform>()},
               {B::kBoxAwardRect, ui::Kind<ui::RectTransform>()},
               {B::kClaimBtn, ui::Kind<ui::Button>()},
               {B::kClaimDescTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(GetExtendBox, UIGetExtendBoxCtrl);

void UIGetExtendBoxCtrl::SetArgs(const UIArgs& args) {
    UIGetExtendBoxView* v = View();
    if (!v) return;
    if (args.size() < 2) {
        ZLog::WarnFormat("UIGetExtendBoxCtrl.SetArgs failed, {0} arguments, the box shown last stays", args.size());
        return;
    }
    v->SetBox(UIArg<PropType>(Id(), args, 0, PropType::ExtendBox), UIArg<std::vector<RewardItem>>(Id(), args, 1, {}));
}

// ---- input

UIGetExtendBoxView::InputHold::InputHold(UIGetExtendBoxView* view) : _view(view) {
    UIViewRoot* root = UIViewRoot::Instance;
    // Without a root or a view nothing is blocked and _held stays false, so Release has nothing to
    // give back.
    if (!root || !view) return;
    root->BlockInput();
    _held = true;
    // The block, the view's count and the epoch are taken together: OnHide returns as many blocks
    // as _inputHolds says, and the epoch lets a late Release see that its own was among them.
    _epoch = view->_inputEpoch;
    ++view->_inputHolds;
}

void UIGetExtendBoxView::InputHold::Release() {
    if (!_held) return;
    _held = false;
    UIGetExtendBoxView* view = _view.get();
    // Holds of an earlier showing were given back when it hid.
    if (!view || view->_inputEpoch != _epoch) return;
    --view->_inputHolds;
    if (UIViewRoot* root = UIViewRoot::Instance) root->UnblockInput();
}

// ---- the view

void UIGetExtendBoxView::DescribeFields(ui::FieldSet<UIGetExtendBoxView>& f) {
    f.Field("ItemPropPrefab", &UIGetExtendBoxView::ItemPropPrefab)
        .Field("star_box_sg", &UIGetExtendBoxView::star_box_sg)
        .Field("level_box_sg", &UIGetExtendBoxView::level_box_sg);
}

void UIGetExtendBoxView::OnInit() {
    UIViewBase::OnInit();
    // The claim plays no click sound: the box's own sounds carry the moment.
    if (ZEventListener* l = ZEventListener::Get(Find(kClaimBtn))) l->OnClick = [this] { OnClaimClick(); };
}

void UIGetExtendBoxView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kDescTxt), "Reward");
    lang.SetText(Get<ui::Text>(kClaimDescTxt), "TapToClaim");
}

// Only stores the values. _openRoutine reads the kind when it builds the box and the items after
// about 0.9 seconds of waiting, so both should be set before the showing and left alone during it.
void UIGetExtendBoxView::SetBox(PropType kind, std::vector<RewardItem> items) {
    _kind = kind;
    _items = std::move(items);
}

eng::SkeletonAnimation* UIGetExtendBoxView::BoxAnimation() const {
    return _box ? _box->GetComponent<eng::SkeletonAnimation>() : nullptr;
}

eng::Vec2 UIGetExtendBoxView::FanPosition(int k, int n) {
    // Shifts the row by half its total angle to centre it. For n = 3 the angles are -40, 0 and 40
    // degrees, so item 0 lands near (-225, 268) and item 1 at (0, 350); for n = 2 they are -20 and
    // 20. An n of 0 or less gives the point straight above.
    const float deg = n <= 0 ? 0.0f : kFanStep * static_cast<float>(k) - kFanStep / 2 * static_cast<float>(n - 1);
    const float a = deg * 3.14159265358979f / 180.0f;
    return {kFanRadius * std::sin(a), kFanRadius * std::cos(a)};
}

void UIGetExtendBoxView::OnShow() {
    // A new number here makes any routine of an earlier showing stale, and clearing _claiming lets
    // the claim be clicked again.
    ++_opening;
    _claiming = false;
    RoutineTask::Get()->Run(_openRoutine(eng::Ref<UIGetExtendBoxView>(this), _opening));
}

void UIGetExtendBoxView::OnHide() {
    // The routines of this showing end at their next step and give back their input hold.
    ++_opening;
    // Changed before the blocks are returned, so an InputHold still alive in a suspended routine
    // does not return its block a second time.
    ++_inputEpoch;
    if (UIViewRoot* root = UIViewRoot::Instance)
        for (; _inputHolds > 0; --_inputHolds) root->UnblockInput();
    _inputHolds = 0;
    if (_running.valid()) _running.Kill();
    _running = {};
    // The next box may be of the other kind, and _openRoutine builds one only when _box is empty.
    if (eng::Node* box = _box.get()) eng::Node::Destroy(box);
    _box.Reset(nullptr);
}

bool UIGetExtendBoxView::_live(const eng::Ref<UIGetExtendBoxView>& self, uint64_t opening) {
    return self && self->_opening == opening;
}

void UIGetExtendBoxView::_makeWidgets(size_t n) {
    eng::Node* parent = Find(kBoxAwardRect);
    // Adds only the widgets still lacking: with 2 kept and 5 items, 3 are made. If the parent or
    // prefab is missing the list stays short, which the reveal loop allows for by walking the
    // widgets rather than the items.
    while (_widgets.size() < n && parent && ItemPropPrefab) {
        eng::Node* cell = ItemPropPrefab.Instantiate(parent);
        UIItemPropInfo* info = cell ? cell->GetComponent<UIItemPropInfo>() : nullptr;
        if (!info) {
            ZLog::Error("UIGetExtendBoxView._openRoutine failed, reward widget has no UIItemPropInfo");
            if (cell) eng::Node::Destroy(cell);
            return;
        }
        // The sparkle sits on the icon's spot, drawn behind it so the icon stays clear.
        if (ui::Image* icon = info->PropIconImg.get())
            if (eng::Node* fx = ResRef::GetPrefab(PrefabName::KTV_EFFECT_AWARD_STAR).Instantiate(cell)) {
                if (ui::Canvas* canvas = GetCanvas()) ExtensionUtil::SortParticles(fx, canvas->sortingLayerID, canvas->sortingOrder + 1);
                if (auto* rt = ui::RectTransform::Of(fx))
                    if (auto* iconRect = ui::RectTransform::Of(icon->node())) rt->setAnchoredPosition(iconRect->anchoredPosition());
                fx->SetAsFirstSibling();
            }
        cell->SetActive(false);
        _widgets.emplace_back(info);
    }
}

eng::Routine UIGetExtendBoxView::_openRoutine(eng::Ref<UIGetExtendBoxView> self, uint64_t opening) {
    UIGetExtendBoxView* v = self.get();
    if (!v) co_return;
    // Lives in the routine's frame, so input stays blocked until the reveal has finished or the
    // routine leaves early.
    InputHold hold(v);
    eng::Node* desc = v->Find(kDescTxt);
    eng::Node* claim = v->Find(kClaimDescTxt);
    if (desc) desc->setLocalScale(0.0f);
    if (claim) claim->setLocalScale(0.0f);
    if (auto* bg = v->Get<ui::Image>(kBgImg)) {
        bg->setAlpha(0);
        eng::Tween fade = tw::FadeTo(bg, kBgAlpha, 0.2f);
        fade.SetEase(eng::Ease::Linear);
    }
    if (!v->_box) {
        // Every kind other than ExtendBox gets the level box.
        const ui::TemplateRef& tpl = v->_kind == PropType::ExtendBox ? v->star_box_sg : v->level_box_sg;
        eng::Node* anchor = v->Find(kBoxPosRect);
        eng::Node* box = anchor && tpl ? tpl.Instantiate(anchor) : nullptr;
        if (box) box->setLocalScale(kBoxScale);
        v->_box.Reset(box);
    }
    if (eng::SkeletonAnimation* sk = v->BoxAnimation()) {
        sk->Initialize();
        sk->ClearTracks();
        sk->SetToSetupPose();
        sk->AddAnimation(0, "animation1", false, 0);
    }
    co_await eng::WaitSeconds(0.1f);
    // Hiding does not cancel the wait, so each resume has to check that the view still exists and
    // is in the same showing before touching it.
    if (!_live(self, opening)) co_return;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BOX_DOWN);
    co_await eng::WaitSeconds(0.8f);
    if (!_live(self, opening)) co_return;
    v = self.get();
    // Queued on the same track as animation1, so it follows that clip instead of cutting it off.
    if (eng::SkeletonAnimation* sk = v->BoxAnimation()) sk->AddAnimation(0, "animation2", false, 0);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BOX_OPEN);

    const int n = static_cast<int>(v->_items.size());
    v->_makeWidgets(v->_items.size());
    eng::Sequence seq = tw::NewSequence();
    for (int k = 0; k < static_cast<int>(v->_widgets.size()); ++k) {
        UIItemPropInfo* w = v->_widgets[static_cast<size_t>(k)].get();
        if (!w) continue;
        // Widgets left over from a fuller box are switched off; this test also keeps the index
        // into _items in range.
        if (k >= n) {
            w->node()->SetActive(false);
            continue;
        }
        w->SetAward(v->_items[static_cast<size_t>(k)]);
        auto* rt = ui::RectTransform::Of(w->node());
        // Kept widgets still carry the place and scale of their last use, so each one starts again
        // from the centre at scale 0.
        if (rt) rt->setAnchoredPosition({0, 0});
        w->node()->setLocalRotationZ(0);
        w->node()->setLocalScale(0.0f);
        w->node()->SetActive(true);
        // Items start 0.1 seconds apart and take 0.3 seconds: three of them start at 0.3, 0.4 and
        // 0.5, and the last lands at 0.8.
        const float at = 0.3f + 0.1f * static_cast<float>(k);
        if (rt) {
            eng::Tween move = tw::AnchorMove(rt, FanPosition(k, n), 0.3f);
            move.SetEase(eng::Ease::OutQuad);
            seq.Insert(at, move);
        }
        eng::Tween grow = tw::Scale(w->node(), 1.5f, 0.3f);
        grow.SetEase(eng::Ease::OutSine);
        seq.Insert(at, grow);
    }
    if (desc) {
        // Appended, so the texts wait for the last item: after three items this one grows from 0.8
        // to 1.0 seconds and the claim text from 1.0 to 1.2.
        eng::Tween t = tw::Scale(desc, 1.44f, 0.2f);
        t.SetEase(eng::Ease::OutBack);
        seq.Append(t);
    }
    if (claim) {
        eng::Tween t = tw::Scale(claim, 0.84f, 0.2f);
        t.SetEase(eng::Ease::OutBack);
        seq.Append(t);
    }
    v->_running = seq;
    co_await eng::WaitForCompletion(seq);
    if (_live(self, opening)) self->_running = {};
}

void UIGetExtendBoxView::OnClaimClick() {
    if (_claiming) return;
    // Stays set until the next showing, so a second click cannot start another gathering or open
    // the coin flight twice.
    _claiming = true;
    RoutineTask::Get()->Run(_claimRoutine(eng::Ref<UIGetExtendBoxView>(this), _opening));
}

eng::Routine UIGetExtendBoxView::_claimRoutine(eng::Ref<UIGetExtendBoxView> self, uint64_t opening) {
    UIGetExtendBoxView* v = self.get();
    if (!v) co_return;
    InputHold hold(v);
    // The reveal's tweens drive the same scales as the gathering, so they are ended before the new
    // ones start.
    if (v->_running.valid()) v->_running.Kill(true);
    eng::Sequence seq = tw::NewSequence();
    if (eng::Node* box = v->_box.get()) {
        eng::Tween t = tw::Scale(box, 0.0f, 0.7f);
        t.SetEase(eng::Ease::InBack);
        seq.Insert(0, t);
    }
    int k = 0;
    for (const auto& w : v->_widgets) {
        if (!w || !w->node()->activeSelf()) continue;
        eng::Tween t = tw::Scale(w->node(), 0.0f, 0.2f);
        t.SetEase(eng::Ease::InBack);
        // The counter k rises only for active widgets, so switched-off ones leave no gap. Three
        // items start at 0.5, 0.55 and 0.6 seconds, while the box is still shrinking, and the
        // texts follow one after the other from 0.8.
        seq.Insert(0.5f + 0.05f * static_cast<float>(k++), t);
    }
    for (const char* path : {kDescTxt, kClaimDescTxt})
        if (eng::Node* n = v->Find(path)) {
            eng::Tween t = tw::Scale(n, 0.0f, 0.2f);
            t.SetEase(eng::Ease::InBack);
            seq.Append(t);
        }
    v->_running = seq;
    co_await eng::WaitForCompletion(seq);
    if (!_live(self, opening)) co_return;
    v = self.get();
    v->_running = {};
    // Given back before the close, so OnHide no longer finds this hold in its count, and the
    // destructor's own Release does nothing.
    hold.Release();
    // Summed over all coin entries, so 50 and 20 coins make one flight of 70. With no coins among
    // the items the flight is not opened.
    int coins = 0;
    for (const RewardItem& item : v->_items)
        if (item.Kind == PropType::Coin) coins += item.Count;
    UIMgr::Instance().Close(UIId::GetExtendBox);
    if (coins > 0) UIMgr::Instance().Open(UIId::CoinAdd, MakeUIArgs(UIViewRoot::ScreenCenter, coins));
}
