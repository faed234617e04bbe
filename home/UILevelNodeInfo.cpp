/*
 * Draws one level marker of the map and plays its star and unlock effects. Create runs once and
 * prepares the tap handler and the hidden effects; SetInfo then derives the whole look from
 * _level, the level's config and the player's progress, so _level must be set before it. The look
 * turns on two numbers, the shown level and the max level, which differ while a newly passed level
 * still has to be revealed. PlayStars and PlayUnlock are timed routines that run over that look
 * without changing the stored state.
 */
#include "home/UILevelNodeInfo.h"

#include "core/ExtensionUtil.h"
#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/LevelBaseData.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIMgr.h"
#include "ui/UIViewBase.h"
#include "ui/VertexEffect.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UILevelNodeInfo, "UILevelNodeInfo");

namespace {
// The sparkles of the three stars lean with the stars' arc below the marker.
constexpr float kStarEffectTurn[3] = {-16.0f, 0.0f, 16.0f};
constexpr float kStarEffectScale = 25.0f;

void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }
// A component reference shows or hides the component's whole node. References to a node itself
// take the non-template overload below, which wins on an exact match.
template <class C>
void Show(const eng::Ref<C>& c, bool on) {
    if (C* p = c.get()) Show(p->node(), on);
}
void Show(const eng::Ref<eng::Node>& n, bool on) { Show(n.get(), on); }
}  // namespace

void UILevelNodeInfo::DescribeFields(ui::FieldSet<UILevelNodeInfo>& f) {
    f.Field("node_img", &UILevelNodeInfo::node_img)
        .Field("level_txt", &UILevelNodeInfo::level_txt)
        .Field("hard_flag", &UILevelNodeInfo::hard_flag)
        .Field("stars", &UILevelNodeInfo::stars)
        .Field("starHide1", &UILevelNodeInfo::starHide1)
        .Field("starHide2", &UILevelNodeInfo::starHide2)
        .Field("starHide3", &UILevelNodeInfo::starHide3)
        .Field("star1", &UILevelNodeInfo::star1)
        .Field("star2", &UILevelNodeInfo::star2)
        .Field("star3", &UILevelNodeInfo::star3)
        .Field("self_rect", &UILevelNodeInfo::self_rect)
        .Field("node_go", &UILevelNodeInfo::node_go)
        .Field("box_obj", &UILevelNodeInfo::box_obj)
        .Field("gold_obj", &UILevelNodeInfo::gold_obj)
        .Field("NormalSp", &UILevelNodeInfo::NormalSp)
        .Field("HardSp", &UILevelNodeInfo::HardSp)
        .Field("CurSp", &UILevelNodeInfo::CurSp)
        .Field("LockSp", &UILevelNodeInfo::LockSp);
}

int UILevelNodeInfo::OutlineRGB(LevelNodeState state) {
    switch (state) {
        case LevelNodeState::Locked: return 0x586E26;
        case LevelNodeState::Normal: return 0xA43307;
        case LevelNodeState::Hard: return 0x440697;
        case LevelNodeState::Current: return 0x576C27;
    }
    return 0x586E26;
}

void UILevelNodeInfo::OnEnable() {
    if (!_created) Create();
}

void UILevelNodeInfo::Create() {
    // OnEnable can run many times and Create can also be called directly; a second pass would add
    // another set of effects.
    if (_created) return;
    _created = true;
    if (ZEventListener* tap = ZEventListener::Get(node())) tap->OnClick = [this] { _onClick(); };
    eng::Ref<ui::Image> hides[3] = {starHide1, starHide2, starHide3};
    _starEffects.clear();
    for (int i = 0; i < 3; ++i) {
        eng::Node* fx = nullptr;
        if (eng::Node* parent = stars.get())
            fx = ResRef::GetPrefab(PrefabName::KTV_EFFECT_LEVEL_NODE_STAR).Instantiate(parent);
        if (fx) {
            // The sparkle copies the local position of the empty star, so the two line up only
            // while that star is a direct child of the stars node.
            const eng::Vec3 at = hides[i] ? hides[i]->node()->localPosition() : eng::Vec3{};
            fx->setLocalPosition(at);
            fx->setLocalScale(kStarEffectScale);
            fx->setLocalRotationZ(kStarEffectTurn[i]);
            fx->SetActive(false);
        }
        // Added even when null, so that index i stays the effect of star i + 1.
        _starEffects.emplace_back(fx);
    }
    if (eng::Node* parent = node_go.get())
        if (eng::Node* light = ResRef::GetPrefab(PrefabName::KTV_EFFECT_LEVEL_NODE_LIGHT).Instantiate(parent)) {
            light->SetActive(false);
            _lightEffect.Reset(light);
        }
    if (ui::Text* text = level_txt.get()) _outline.Reset(text->node()->GetComponent<VertexEffect::CircleOutline>());
}

void UILevelNodeInfo::SetInfo() {
    const int level = _level;
    ConfigMgr& config = ConfigMgr::Instance();
    const LevelBaseInfo* info = config.GetLevelBaseInfo(level);
    // Without config the marker keeps its former look.
    if (!info) {
        ZLog::ErrorFormat("UILevelNodeInfo.SetInfo failed, no levelbasedata found of {0}", level);
        return;
    }
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // With shown 7 and max 8, level 7 is drawn as current with three empty stars, and level 8, if
    // not hard, is still locked. Once shown is 8 too, level 8 becomes current and level 7 shows
    // its earned stars.
    const int shown = data.ShownLevel;
    const int max = data.GetMaxLevel();
    // The shown level behind the max level still has its stars to reveal.
    const int starCount = level == shown && shown != max ? 0 : data.GetLevelStars(level);
    const bool hard = info->Difficulty != 0;
    // The flag marks hard levels not yet passed; a passed one loses it but keeps the hard sprite.
    Show(hard_flag, hard && level >= max);
    // Gold goes before box and box before the plain node, so exactly one of the three is asked to
    // show.
    const bool gold = config.GetRefLevelId(level) > 0 && !data.IsGoldLevelDone(level);
    const bool box = level >= max && GameUtil::IsBoxLevel(level);
    Show(gold_obj, gold);
    Show(node_go, !gold && !box);
    Show(box_obj, box && !gold);
    if (box && !gold)
        if (eng::Node* b = box_obj.get())
            if (auto* skeleton = b->GetComponentInChildren<eng::SkeletonAnimation>(true)) skeleton->ClearTracks();
    // The stars appear only below the max level, so the count set next is not visible on the
    // others.
    Show(stars, level < max);
    _setStars(starCount);
    if (ui::Text* text = level_txt.get()) text->setText(std::to_string(level));

    // The order of the tests is the priority: current, hard, locked, normal. A hard level beyond
    // the max level therefore gets the hard look, not the locked one.
    LevelNodeState state = LevelNodeState::Normal;
    if (level == shown) state = LevelNodeState::Current;
    else if (hard) state = LevelNodeState::Hard;
    else if (level > max || (level == max && shown != max)) state = LevelNodeState::Locked;
    _setState(state);
}

// Each full star is the opposite of its empty one. For n = 2, stars 1 and 2 are full and 3 is
// empty; zero or less empties all three, and more than 3 looks like 3.
void UILevelNodeInfo::_setStars(int n) {
    Show(starHide1, n <= 0);
    Show(starHide2, n < 2);
    Show(starHide3, n < 3);
    Show(star1, n > 0);
    Show(star2, n > 1);
    Show(star3, n > 2);
}

void UILevelNodeInfo::_setState(LevelNodeState state) {
    _state = state;
    // A pointer, so choosing the sprite copies no SpritePtr; it starts at NormalSp in case the
    // state matches no case.
    const eng::SpritePtr* sprite = &NormalSp;
    switch (state) {
        case LevelNodeState::Locked: sprite = &LockSp; break;
        case LevelNodeState::Normal: sprite = &NormalSp; break;
        case LevelNodeState::Hard: sprite = &HardSp; break;
        case LevelNodeState::Current: sprite = &CurSp; break;
    }
    if (ui::Image* img = node_img.get()) img->setSprite(*sprite);
    if (VertexEffect::CircleOutline* outline = _outline.get())
        outline->setEffectColor(GameUtil::ColorFromRGB(OutlineRGB(state)));
}

void UILevelNodeInfo::_onClick() {
    UIViewBase::PlayButtonSound();
    // Levels above the shown one answer with the sound only. With shown 7, level 7 opens and level
    // 8 does not, even if the max level is already 8.
    if (PlayerDataMgr::Instance().ShownLevel < _level) return;
    UIMgr::Instance().Open(UIId::Level, MakeUIArgs(_level, false));
}

void UILevelNodeInfo::_hideStarEffects() {
    for (auto& fx : _starEffects) Show(fx, false);
}

eng::Routine UILevelNodeInfo::PlayStars(int n) { return _playStars(eng::Ref<UILevelNodeInfo>(this), n); }

// Static and given a Ref instead of this, because the marker may be destroyed while the routine
// waits. The reference is resolved again after each wait, and the routine ends quietly if it is
// gone.
eng::Routine UILevelNodeInfo::_playStars(eng::Ref<UILevelNodeInfo> self, int n) {
    static constexpr AudioName kSounds[3] = {AudioName::KTV_SOUND_MAP_STAR_1, AudioName::KTV_SOUND_MAP_STAR_2,
                                             AudioName::KTV_SOUND_MAP_STAR_3};
    for (int i = 0; i < n; ++i) {
        UILevelNodeInfo* node = self.get();
        if (!node) co_return;
        // From the third star on, the third sound is used, which keeps the index inside the array.
        SoundMgr::Instance().PlaySound(kSounds[i < 2 ? i : 2], 0.0f, 1.0f);
        node->_setStars(i + 1);
        if (i < static_cast<int>(node->_starEffects.size())) Show(node->_starEffects[i], true);
        // There is no gap after the last star. For n = 3 the stars come at 0, 0.2 and 0.4 seconds,
        // and the sparkles go out 0.6 seconds after the last, at about 1.0.
        if (i + 1 < n) co_await eng::WaitSeconds(0.2f);
    }
    co_await eng::WaitSeconds(0.6f);
    if (UILevelNodeInfo* node = self.get()) node->_hideStarEffects();
}

eng::Routine UILevelNodeInfo::PlayUnlock() { return _playUnlock(eng::Ref<UILevelNodeInfo>(this)); }

// Shows the light for 0.7 seconds. It leaves the sprite and outline alone, so the unlocked look
// has to come from SetInfo.
eng::Routine UILevelNodeInfo::_playUnlock(eng::Ref<UILevelNodeInfo> self) {
    if (UILevelNodeInfo* node = self.get()) Show(node->_lightEffect, true);
    co_await eng::WaitSeconds(0.7f);
    if (UILevelNodeInfo* node = self.get()) Show(node->_lightEffect, false);
}
