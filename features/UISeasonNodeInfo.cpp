/*
 * Fills one row of the season track from the stored progress. A row is prepared once, with Init
 * making the two reward widgets and RefreshText and ForwardDrags readying its buttons; Setup can
 * then run again after a claim, a purchase or a reopening. Setup derives the look from the stored
 * task index, the premium flag and the two taken flags, so the same data gives the same row.
 * UISeasonView animates these same fills, sprites and scales towards the values Setup would write
 * for the new progress.
 */
#include "features/UISeasonNodeInfo.h"

#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/UIItemPropInfo.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UISeasonNodeInfo, "UISeasonNodeInfo");

// Pairs each field name with the member it fills; a reference left empty is tolerated below, since
// every use tests it first.
void UISeasonNodeInfo::DescribeFields(ui::FieldSet<UISeasonNodeInfo>& f) {
    f.Field("ItemPrefab", &UISeasonNodeInfo::ItemPrefab)
        .Field("ItemPrefabFree", &UISeasonNodeInfo::ItemPrefabFree)
        .Field("FreeAwardPos", &UISeasonNodeInfo::FreeAwardPos)
        .Field("PremiumAwardPos", &UISeasonNodeInfo::PremiumAwardPos)
        .Field("SelfRect", &UISeasonNodeInfo::SelfRect)
        .Field("TopLine", &UISeasonNodeInfo::TopLine)
        .Field("BottomLine", &UISeasonNodeInfo::BottomLine)
        .Field("Pro", &UISeasonNodeInfo::Pro)
        .Field("FreeAwardBtn", &UISeasonNodeInfo::FreeAwardBtn)
        .Field("PremiumAwardBtn", &UISeasonNodeInfo::PremiumAwardBtn)
        .Field("FreeClaimBtn", &UISeasonNodeInfo::FreeClaimBtn)
        .Field("PremiumClaimBtn", &UISeasonNodeInfo::PremiumClaimBtn)
        .Field("FreeClaimTxt", &UISeasonNodeInfo::FreeClaimTxt)
        .Field("PremiumClaimTxt", &UISeasonNodeInfo::PremiumClaimTxt)
        .Field("FreeAwardNone", &UISeasonNodeInfo::FreeAwardNone)
        .Field("FreeAwardMark", &UISeasonNodeInfo::FreeAwardMark)
        .Field("PremiumAwardMark", &UISeasonNodeInfo::PremiumAwardMark)
        .Field("Lock", &UISeasonNodeInfo::Lock)
        .Field("TaskImg", &UISeasonNodeInfo::TaskImg)
        .Field("PreTaskSp", &UISeasonNodeInfo::PreTaskSp)
        .Field("CurTaskSp", &UISeasonNodeInfo::CurTaskSp)
        .Field("AfterTaskSp", &UISeasonNodeInfo::AfterTaskSp)
        .Field("TaskTxt", &UISeasonNodeInfo::TaskTxt);
}

namespace {
// Returns null when the prefab or parent is unset, or when the instance has no UIItemPropInfo;
// Setup then skips that side.
UIItemPropInfo* MakeProp(const ui::TemplateRef& prefab, ui::RectTransform* parent) {
    if (!prefab || !parent) return nullptr;
    eng::Node* n = prefab.Instantiate(parent->node());
    if (!n) return nullptr;
    n->setLocalScale(UISeasonNodeInfo::kPropScale);
    return n->GetComponent<UIItemPropInfo>();
}

void Show(const eng::Ref<eng::Node>& n, bool on) {
    if (eng::Node* node = n.get()) node->SetActive(on);
}
}  // namespace

void UISeasonNodeInfo::Init() {
    // A widget already held is kept, so calling Init again does not stack a second one on the row.
    if (!_freeProp) _freeProp.Reset(MakeProp(ItemPrefabFree, FreeAwardPos.get()));
    if (!_premiumProp) _premiumProp.Reset(MakeProp(ItemPrefab, PremiumAwardPos.get()));
}

void UISeasonNodeInfo::RefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(FreeClaimTxt.get(), "Claim");
    lang.SetText(PremiumClaimTxt.get(), "Claim");
}

void UISeasonNodeInfo::ForwardDrags(eng::Ref<ui::ScrollRect> scroll) {
    for (const eng::Ref<eng::Node>* b : {&FreeAwardBtn, &PremiumAwardBtn, &FreeClaimBtn, &PremiumClaimBtn})
        if (eng::Node* n = b->get()) ZEventListener::ForwardDrag(n, scroll);
}

void UISeasonNodeInfo::Setup(SeasonType type, int index, int count, const SeasonTaskConfig& task) {
    PlayerDataMgr& pd = PlayerDataMgr::Instance();
    _type = type;
    _index = index;
    _task = task;
    const int c = pd.GetSeasonTaskIndex(type);
    const bool premium = pd.IsSeasonPremium(type);
    const bool hasFree = task.FreeAward.Kind != PropType::None;
    if (UIItemPropInfo* p = _freeProp.get()) {
        p->SetAward(task.FreeAward);
        p->node()->SetActive(hasFree);
    }
    Show(FreeAwardNone, !hasFree);
    if (UIItemPropInfo* p = _premiumProp.get()) p->SetAward(task.PremiumAward);
    if (ui::Text* t = TaskTxt.get()) t->setText(std::to_string(index + 1));

    // With a stored index of 3, rows 0 to 2 are done, row 3 is current and the rest lie ahead.
    // Once the index equals the task count, no row is current.
    const bool done = index < c, current = index == c;
    if (ui::Image* img = TaskImg.get()) img->setSprite(done ? PreTaskSp : current ? CurTaskSp : AfterTaskSp);
    if (ui::Image* pro = Pro.get()) pro->setFillAmount(done ? 1.0f : 0.0f);
    if (ui::Image* top = TopLine.get()) {
        // The end rows have no neighbour on one side: of 5 rows, row 0 hides its top line and row
        // 4 its bottom line.
        top->node()->SetActive(index > 0);
        top->setFillAmount(current ? 1.0f : 0.0f);
    }
    if (ui::Image* bottom = BottomLine.get()) {
        bottom->node()->SetActive(index + 1 < count);
        bottom->setFillAmount(current ? 1.0f : 0.0f);
    }
    Show(Lock, !premium);
    const bool freeTaken = pd.IsSeasonAwardTaken(type, index, true);
    const bool premiumTaken = pd.IsSeasonAwardTaken(type, index, false);
    // Hidden by scale and not by SetActive, because UISeasonView::_progressRoutine pops the button
    // in by tweening its scale to 1 and never activates it.
    if (eng::Node* b = FreeClaimBtn.get()) b->setLocalScale(done && !freeTaken ? 1.0f : 0.0f);
    Show(FreeAwardMark, done && freeTaken);
    // The premium side also needs the pass, so a done row without it keeps its lock and shows no
    // claim button.
    if (eng::Node* b = PremiumClaimBtn.get()) b->setLocalScale(done && premium && !premiumTaken ? 1.0f : 0.0f);
    Show(PremiumAwardMark, done && premiumTaken);
}
