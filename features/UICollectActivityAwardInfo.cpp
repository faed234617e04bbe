/*
 * Shows one reward in a cell, either as an icon with a count or as a box drawn by a skeleton.
 * SetAward comes first: it picks the picture, hides the others and puts a box back in its set-up
 * pose. PlayOpen then reads which box is showing, so it depends on that earlier call. IconOf and
 * CountText are pure lookups that SetAward uses and that need no cell. Sorting and the effect
 * switches are independent of the award and can be called before or after it.
 */
#include "features/UICollectActivityAwardInfo.h"

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "engine/fx/Animated.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(UICollectActivityAwardInfo, "UICollectActivityAwardInfo");

namespace {


// Gives null for a null node and for a node without a skeleton graphic, so callers test only the
// result.
eng::SkeletonAnimation* SkeletonOf(eng::Node* n) {
    auto* g = n ? n->GetComponent<eng::ui::SkeletonGraphic>() : nullptr;
    return g ? g->skeleton() : nullptr;
}
}  // namespace

void UICollectActivityAwardInfo::DescribeFields(eng::ui::FieldSet<UICollectActivityAwardInfo>& f) {
    f.Field("AwardIcon", &UICollectActivityAwardInfo::AwardIcon)
        .Field("AwardCountTxt", &UICollectActivityAwardInfo::AwardCountTxt)
        .Field("StarBox", &UICollectActivityAwardInfo::StarBox)
        .Field("LevelBox", &UICollectActivityAwardInfo::LevelBox)
        .Field("EffectIdle", &UICollectActivityAwardInfo::EffectIdle)
        .Field("EffectTrail", &UICollectActivityAwardInfo::EffectTrail)
        .Field("EffectExplode", &UICollectActivityAwardInfo::EffectExplode)
        .Field("Type", &UICollectActivityAwardInfo::Type)
        .Field("Num", &UICollectActivityAwardInfo::Num);
}

// The double-bubble and double-star kinds have an icon of their own, as they pair with no base
// kind here. Both boxes fall to the default; SetAward never asks for their icon.
SpriteName UICollectActivityAwardInfo::IconOf(PropType kind) {
    using P = PropType;
    switch (kind) {
        case P::Coin: return SpriteName::KTV_UI_ACTIVITY_COLLECT_COIN;
        case P::PropPreBall3: case P::LimitPropPreBall3: return SpriteName::KTV_UI_ACTIVITY_COLLECT_BALL3;
        case P::PropPreRocket: case P::LimitPropPreRocket: return SpriteName::KTV_UI_ACTIVITY_COLLECT_PRE_ROCKET;
        case P::PropPreMove3: case P::LimitPropPreMove3: return SpriteName::KTV_UI_ACTIVITY_COLLECT_MOVE3;
        case P::MatchPropBomb: case P::LimitMatchPropBomb: return SpriteName::KTV_UI_ACTIVITY_COLLECT_BOMB;
        case P::MatchPropSame: case P::LimitMatchPropSame: return SpriteName::KTV_UI_ACTIVITY_COLLECT_SAME;
        case P::MatchPropHorizon: case P::LimitMatchPropHorizon: return SpriteName::KTV_UI_ACTIVITY_COLLECT_HORIZON;
        case P::MatchPropRocket: case P::LimitMatchPropRocket: return SpriteName::KTV_UI_ACTIVITY_COLLECT_MATCH_ROCKET;
        case P::ReviveTicket: case P::LimitRevive: return SpriteName::KTV_UI_ACTIVITY_COLLECT_REVIVE_TICKET;
        case P::LimitDoubleBubble: return SpriteName::KTV_UI_ACTIVITY_COLLECT_DOUBLE_BUBBLE;
        case P::LimitDoubleStar: return SpriteName::KTV_UI_ACTIVITY_DOUBLE_STAR;
        default: return SpriteName::None;
    }
}

// The box test comes first, so a box never shows a number. A count of 15 gives "x15min" for a
// limited kind and "x15" for another.
std::string UICollectActivityAwardInfo::CountText(PropType kind, int count) {
    if (kind == PropType::StarBox || kind == PropType::LevelBox) return std::string();
    if (PlayerDataMgr::IsLimitKind(kind)) return Fmt("x{0}min", count);
    return Fmt("x{0}", count);
}

void UICollectActivityAwardInfo::SetAward(const RewardItem& award) {
    Type = static_cast<int>(award.Kind);
    Num = award.Count;
    const bool star = award.Kind == PropType::StarBox;
    const bool level = award.Kind == PropType::LevelBox;
    if (eng::ui::Image* icon = AwardIcon.get()) {
        // For a box the old sprite stays on the image, which the next line hides.
        if (!star && !level) icon->setSprite(ResRef::GetSprite(IconOf(award.Kind)));
        ExtensionUtil::SetShown(icon->node(), !star && !level);
    }
    ExtensionUtil::SetShown(StarBox.get(), star);
    ExtensionUtil::SetShown(LevelBox.get(), level);
    // A box rests in its set-up pose until it opens.
    if (eng::SkeletonAnimation* s = SkeletonOf(star ? StarBox.get() : level ? LevelBox.get() : nullptr)) {
        // Cells are reused, so a box that already played its opening must be reset here, or the
        // next award would start with an open box.
        s->Initialize(true);
        s->ClearTracks();
        s->SetToSetupPose();
    }
    if (eng::ui::Text* t = AwardCountTxt.get()) t->setText(CountText(award.Kind, award.Count));
}

void UICollectActivityAwardInfo::SetSorting(int sortingLayer, int order) {
    auto* canvas = node()->GetComponent<eng::ui::Canvas>();
    if (!canvas) canvas = node()->AddComponent<eng::ui::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->sortingLayerID = sortingLayer;
    // With a view at order 100 the cell draws at 102 and its particles at 101, so effects lie over
    // the view but behind the reward.
    canvas->sortingOrder = order + 2;
    for (const auto& fx : {EffectIdle, EffectTrail, EffectExplode}) ExtensionUtil::SortParticles(fx.get(), sortingLayer, order + 1);
}

void UICollectActivityAwardInfo::PlayOpen() {
    // The active flag that SetAward left on the star box decides. With a plain reward this falls
    // through to the hidden level box.
    eng::Node* box = StarBox && StarBox->activeSelf() ? StarBox.get() : LevelBox.get();
    // SetAward cleared the tracks, so the queued animation has nothing to wait for. It plays once,
    // without looping.
    if (eng::SkeletonAnimation* s = SkeletonOf(box)) s->AddAnimation(0, "animation2", false, 0);
}

void UICollectActivityAwardInfo::ShowIdleEffect(bool on) { ExtensionUtil::SetShown(EffectIdle.get(), on); }
void UICollectActivityAwardInfo::ShowTrailEffect(bool on) { ExtensionUtil::SetShown(EffectTrail.get(), on); }
