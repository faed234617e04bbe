/*
 * Fills a small counter widget and switches its effects. SetInfo stores the kind and count in the
 * public fields and draws them, SetSorting places the canvas and particles in the draw order, and
 * the two effect switches show or hide the particle nodes on their own.
 */
#include "features/UICollectActivityItemInfo.h"

#include <vector>

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/ResRef.h"
#include "engine/fx/Animated.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(UICollectActivityItemInfo, "UICollectActivityItemInfo");

void UICollectActivityItemInfo::DescribeFields(eng::ui::FieldSet<UICollectActivityItemInfo>& f) {
    f.Field("IconImg", &UICollectActivityItemInfo::IconImg)
        .Field("NumTxt", &UICollectActivityItemInfo::NumTxt)
        .Field("Double", &UICollectActivityItemInfo::Double)
        .Field("EffectIdle", &UICollectActivityItemInfo::EffectIdle)
        .Field("EffectTrail", &UICollectActivityItemInfo::EffectTrail)
        .Field("Type", &UICollectActivityItemInfo::Type)
        .Field("Num", &UICollectActivityItemInfo::Num);
}

// Type and Num are stored even when a reference is unset; just the drawing is skipped then. The
// doubled flag changes nothing in the number: 12 with doubled set still reads "x12".
void UICollectActivityItemInfo::SetInfo(CollectType kind, int count, bool doubled) {
    Type = static_cast<int>(kind);
    Num = count;
    if (eng::ui::Image* icon = IconImg.get()) icon->setSprite(ResRef::GetCollectGoalSprite(kind));
    if (eng::ui::Text* t = NumTxt.get()) t->setText(Fmt("x{0}", count));
    if (eng::ui::Image* mark = Double.get()) ExtensionUtil::SetShown(mark->node(), doubled);
}

void UICollectActivityItemInfo::SetSorting(int sortingLayer, int order) {
    // The canvas is added on the first call and reused later. With order 10 the particles land on
    // 11 and the canvas on 12.
    auto* canvas = node()->GetComponent<eng::ui::Canvas>();
    if (!canvas) canvas = node()->AddComponent<eng::ui::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->sortingLayerID = sortingLayer;
    canvas->sortingOrder = order + 2;
    for (const auto& fx : {EffectIdle, EffectTrail}) ExtensionUtil::SortParticles(fx.get(), sortingLayer, order + 1);
}

void UICollectActivityItemInfo::SetIdleEffect(bool on) { ExtensionUtil::SetShown(EffectIdle.get(), on); }
void UICollectActivityItemInfo::SetTrailEffect(bool on) { ExtensionUtil::SetShown(EffectTrail.get(), on); }
