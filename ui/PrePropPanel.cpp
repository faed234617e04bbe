/*
 * Drives the booster selectors and the row of timed grants from PlayerDataMgr's end times.
 * MakeSelectors has to run before InitSelectors, which matches selectors to kinds by position.
 * BuildLimitRow then fills the row, and Tick keeps it current by refreshing the countdowns and
 * sliding ended entries up. Both slides share _limitTween, so a running slide holds back the
 * hiding of ended entries. Row entries are made on demand and reused by later builds, with
 * _shownLimits marking how many are in play.
 */
#include "ui/PrePropPanel.h"

#include "core/ExtensionUtil.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "match/MatchLogic.h"
#include "ui/UIPrePropSelector.h"

namespace tw = eng::tw;

namespace {
double SecondsLeft(PropType kind, const eng::DateTime& now) {
    return PlayerDataMgr::Instance().GetLimitEndTime(kind).SecondsSince(now);
}
}  // namespace

void PrePropPanel::MakeSelectors(const eng::ui::TemplateRef& tpl, const std::array<eng::Node*, 3>& parents) {
    if (!tpl) return;
    for (eng::Node* parent : parents) {
        eng::Node* n = parent ? tpl.Instantiate(parent) : nullptr;
        UIPrePropSelector* s = n ? n->GetComponent<UIPrePropSelector>() : nullptr;
        if (!s) continue;
        // The Ref and the plain pointer are added together, so both lists keep the same order;
        // InitSelectors uses that position to index the three entries of kSelectorKinds.
        _selectors.emplace_back(s);
        _selectorsView.push_back(s);
    }
}

void PrePropPanel::InitSelectors(bool hard, int guide, bool skipDoneGuide) {
    for (size_t k = 0; k < _selectorsView.size(); ++k) {
        // Once cleared, guide stays 0 for the remaining selectors too.
        if (skipDoneGuide && PlayerDataMgr::Instance().HasGuide(guide)) guide = 0;
        const PreGameProp kind = kSelectorKinds[k];
        _selectorsView[k]->Init(hard, kind, MatchLogic::IsGuidePreProp(guide, kind));
    }
}

std::vector<int> PrePropPanel::RunningLimitKinds() {
    std::vector<int> kinds;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // Ascending order here becomes the left-to-right order of the row.
    for (int k = 100; k <= 198; ++k) {
        if (k >= 101 && k <= 103) continue;  // the pre-level ones: their selectors show them
        if (!data.IsLimitOver(static_cast<PropType>(k))) kinds.push_back(k);
    }
    return kinds;
}

void PrePropPanel::KillTween() {
    // The member is emptied before Kill, so a completion callback run by Kill finds no old handle
    // left to clear.
    eng::Sequence t = _limitTween;
    _limitTween = {};
    if (t.valid() && t.IsActive()) t.Kill(true);
}

bool PrePropPanel::TweenRunning() const { return _limitTween.valid() && _limitTween.IsActive(); }

void PrePropPanel::BuildLimitRow(const eng::ui::TemplateRef& tpl, eng::Node* parent) {
    KillTween();
    const std::vector<int> kinds = RunningLimitKinds();
    while (tpl && parent && _limitInfos.size() < kinds.size()) {
        eng::Node* n = tpl.Instantiate(parent);
        UILimitPropInfo* info = n ? n->GetComponent<UILimitPropInfo>() : nullptr;
        // Stops instead of retrying: the list has not grown, so going on would loop forever.
        if (!info) break;
        n->SetActive(false);
        _limitInfos.emplace_back(info);
    }
    eng::Sequence seq = tw::NewSequence();
    _shownLimits = 0;
    for (size_t k = 0; k < _limitInfos.size(); ++k) {
        UILimitPropInfo* info = _limitInfos[k].get();
        if (!info) continue;
        // Left over from an earlier build with more running grants; hidden but kept for reuse.
        if (k >= kinds.size()) {
            info->node()->SetActive(false);
            continue;
        }
        const float x = kEntryX0 + kEntryDx * static_cast<float>(k);
        info->SetProp(static_cast<PropType>(kinds[k]));
        ExtensionUtil::SetAnchoredPos(info->node(), {x, kEntryHiddenY});
        info->node()->SetActive(true);
        ++_shownLimits;
        // Entries start 0.2 s apart: the third (k = 2) sits at x = 30 + 2 * 130 = 290, starts at
        // 0.4 s and lands at 0.9 s.
        seq.Insert(0.2f * static_cast<float>(k),
                   tw::AnchorMove(info->Rect(), {x, 0}, 0.5f).SetEase(eng::Ease::OutBack));
    }
    seq.OnComplete([this] { _limitTween = {}; });
    _limitTween = seq;
    // Has to follow the loop, since ShownLimits reads _shownLimits and the entries need their
    // kinds set.
    _refreshTimes();
}

const std::vector<UILimitPropInfo*> PrePropPanel::ShownLimits() const {
    std::vector<UILimitPropInfo*> out;
    for (int k = 0; k < _shownLimits && k < static_cast<int>(_limitInfos.size()); ++k)
        if (UILimitPropInfo* info = _limitInfos[k].get()) out.push_back(info);
    return out;
}

UIPrePropSelector* PrePropPanel::Selector(PreGameProp kind) const {
    for (UIPrePropSelector* s : _selectorsView)
        if (s->Kind() == kind) return s;
    return nullptr;
}

std::vector<PreGameProp> PrePropPanel::SelectedKinds() const {
    std::vector<PreGameProp> kinds;
    for (UIPrePropSelector* s : _selectorsView)
        if (s->IsSelected()) kinds.push_back(s->Kind());
    return kinds;
}

void PrePropPanel::Tick() {
    const double now = eng::Time::time();
    if (now - _lastTick < 1.0) return;
    _refreshTimes();
    _hideExpired();
    _lastTick = now;
}

void PrePropPanel::_refreshTimes() {
    // One reading of the clock serves the whole pass, so the countdowns agree with each other.
    const eng::DateTime now = eng::DeviceClock::Now();
    for (UILimitPropInfo* info : ShownLimits()) info->SetRemainTime(SecondsLeft(info->Kind(), now));
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    for (UIPrePropSelector* s : _selectorsView) {
        const PropType grant = UIPrePropSelector::LimitItem(s->Kind());
        s->SetLimited(!data.IsLimitOver(grant));
        s->SetLimitTime(SecondsLeft(grant, now));
    }
}

void PrePropPanel::_hideExpired() {
    // An entry that ends during a slide waits for a later Tick, so the running tween's handle is
    // not overwritten.
    if (TweenRunning()) return;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    eng::Sequence seq;
    const std::vector<UILimitPropInfo*> shown = ShownLimits();
    for (size_t k = 0; k < shown.size(); ++k) {
        UILimitPropInfo* info = shown[k];
        if (!data.IsLimitOver(info->Kind())) continue;
        // Already out of sight: nothing to slide.
        if (ExtensionUtil::GetAnchoredPos(info->node()).y >= kEntryHiddenY) continue;
        // Made only for the first entry that needs it, so a pass with nothing to hide leaves
        // _limitTween empty.
        if (!seq.valid()) seq = tw::NewSequence();
        // The entry rises in its own column and the others do not close the gap; it stays in
        // ShownLimits until the next BuildLimitRow.
        const float x = kEntryX0 + kEntryDx * static_cast<float>(k);
        seq.Join(tw::AnchorMove(info->Rect(), {x, kEntryHiddenY}, 0.5f).SetEase(eng::Ease::InBack));
    }
    if (!seq.valid()) return;
    seq.OnComplete([this] { _limitTween = {}; });
    _limitTween = seq;
}
