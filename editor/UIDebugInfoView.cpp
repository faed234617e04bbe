/*
 * Draws the developer overlay from a few static switches and from debug events. ReloadSettings
 * copies the switches out of the player data, and OnUpdate applies them to the nodes about ten
 * times a second, so a flipped switch shows at the next refresh and not at once. The controller
 * listens for events while the screen is open: one reloads the switches, the other hands points to
 * DrawLine. Drawn lines stay until ClearLines destroys them.
 */
#include "editor/UIDebugInfoView.h"

#include <algorithm>
#include <string>

#include "board/BubbleGrid.h"
#include "core/ExtensionUtil.h"
#include "core/FpsCounter.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/MatchLogic.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
using B = UIDebugInfoViewBinding;

BG_UI_COMPONENT(UIDebugInfoView, "UIDebugInfoView");

void UIDebugInfoView::DescribeFields(ui::FieldSet<UIDebugInfoView>& f) {
    f.Field("SegmentLinePrefab", &UIDebugInfoView::SegmentLinePrefab);
}
// Each path constant of the binding class has a row here with the kind of component expected at
// it, so the two lists should change together.
BG_UI_BINDING(UIDebugInfoViewBinding, "KTV_UI_DEBUG_INFO",
              {{B::kMain, ui::Kind<ui::CanvasGroup>()},
               {B::kFps, ui::Kind<ui::Text>()},
               {B::kFpsDesc, ui::Kind<ui::Text>()},
               {B::kInfoGroup, ui::Kind<eng::Node>()},
               {B::kFallDesc, ui::Kind<ui::Text>()},
               {B::kFallCount, ui::Kind<ui::Text>()},
               {B::kUnstableDesc, ui::Kind<ui::Text>()},
               {B::kUnstableCount, ui::Kind<ui::Text>()},
               {B::kFold, ui::Kind<ui::Button>()},
               {B::kFoldDesc, ui::Kind<ui::Text>()},
               {B::kFunc, ui::Kind<ui::RectTransform>()},
               {B::kTimeScale, ui::Kind<ui::Button>()},
               {B::kTimeScaleDesc, ui::Kind<ui::Text>()},
               {B::kClearCurve, ui::Kind<ui::Button>()},
               {B::kClearCurveDesc, ui::Kind<ui::Text>()},
               {B::kSegmentRect, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(DebugInfo, UIDebugInfoCtrl);

namespace {

// The switches come from the player data: erased data switches every part off.
[[maybe_unused]] const bool kSwitchesReset = PlayerDataMgr::RegisterReset([] { UIDebugInfoView::ReloadSettings(); });
}  // namespace

void UIDebugInfoView::ReloadSettings() {
    const PlayerDataMgr& data = PlayerDataMgr::Instance();
    ShowFPS = data.ShowFPS();
    ShowDebugInfo = data.ShowDebugInfo();
    ShowFunc = data.DebugShowFunc();
}

void UIDebugInfoView::OnInit() {
    UIViewBase::OnInit();
    // Kept because every refresh needs it. It stays null when the node or the group is missing,
    // and the opacity is then left alone.
    if (eng::Node* main = Find(kMain)) _group = main->GetComponent<ui::CanvasGroup>();
    BindClick(kTimeScale, [] { ToggleTimeScale(); });
    // The fold and clear buttons play no sound.
    if (ZEventListener* l = ZEventListener::Get(Find(kClearCurve))) l->OnClick = [this] { ClearLines(); };
    if (ZEventListener* l = ZEventListener::Get(Find(kFold))) l->OnClick = [this] { ToggleFuncPanel(); };
    // Developer labels: fixed texts in the CJK font, whatever the player's language.
    const std::pair<const char*, const char*> labels[] = {
        {kFpsDesc, "帧率"},           {kFallDesc, "正在掉落的发射球:"}, {kUnstableDesc, "棋盘不稳定计数:"},
        {kFoldDesc, "功能"},          {kTimeScaleDesc, "调速"},        {kClearCurveDesc, "清除画线"},
    };
    for (const auto& [path, text] : labels)
        if (ui::Text* t = Get<ui::Text>(path)) t->setText(text);
}

void UIDebugInfoView::OnShow() {
    ReloadSettings();
    // Drops the wait left from an earlier showing, so the texts are brought up to date without the
    // usual delay.
    _lastRefresh = 0;
}

void UIDebugInfoView::OnUpdate() {
    const double now = eng::Time::time();
    // Limits node lookups and text changes to one round per 0.1 of engine time; at 60 frames a
    // second that is roughly every sixth frame.
    if (now - _lastRefresh < 0.1) return;
    _lastRefresh = now;
    ExtensionUtil::SetShown(Find(kFps), ShowFPS);
    ExtensionUtil::SetShown(Find(kInfoGroup), ShowDebugInfo);
    ExtensionUtil::SetShown(Find(kFold), ShowFunc);
    if (ShowFPS)
        if (ui::Text* t = Get<ui::Text>(kFps)) t->setText(std::to_string(FpsCounter::Instance().GetFps()));
    if (ShowDebugInfo) {
        const BubbleGrid* grid = MatchLogic::Instance().Grid();
        // There may be no grid, for example outside a match, and both counters then read 0.
        if (ui::Text* t = Get<ui::Text>(kFallCount)) t->setText(std::to_string(grid ? grid->GetFallCount() : 0));
        if (ui::Text* t = Get<ui::Text>(kUnstableCount)) t->setText(std::to_string(grid ? grid->GetLockCount() : 0));
    }
    // The static value is clamped here and not where it is set, so Alpha itself may lie outside 0
    // to 1.
    if (_group) _group->setAlpha(std::clamp(Alpha, 0.0f, 1.0f));
}

void UIDebugInfoView::DrawLine(const std::vector<eng::Vec3>& points) {
    auto* area = Get<ui::RectTransform>(kSegmentRect);
    if (!area || !SegmentLinePrefab) return;
    eng::Node* line = SegmentLinePrefab.Instantiate(area->node());
    if (!line) return;
    // Recorded before the renderer is looked up, so ClearLines also removes a node that turns out
    // to have no LineRenderer.
    _lines.push_back(line);
    auto* renderer = line->GetComponent<eng::LineRenderer>();
    if (!renderer) return;
    const eng::Camera* cam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    std::vector<eng::Vec3> local;
    local.reserve(points.size());
    // The renderer gets points local to the segment rectangle, so each screen point is converted,
    // and its z is dropped for 0.
    for (const eng::Vec3& p : points) {
        eng::Vec2 at{};
        ui::ScreenPointToLocalPointInRectangle(*area, {p.x, p.y}, cam, at);
        local.push_back({at.x, at.y, 0});
    }
    renderer->positions = std::move(local);
}

void UIDebugInfoView::ClearLines() {
    for (eng::Node* line : _lines) eng::Node::Destroy(line);
    // The nodes are destroyed, so keeping their pointers would make the next clear destroy them
    // again.
    _lines.clear();
}

void UIDebugInfoView::ToggleFuncPanel() {
    if (eng::Node* func = Find(kFunc)) func->SetActive(!func->activeSelf());
}

// Normal speed 1 goes to 0.1 and 0.1 goes back to 1. The test is against 0.5, not equality, so
// other speeds work too: 0.3 goes to 1, and 2 goes to 0.1.
void UIDebugInfoView::ToggleTimeScale() { eng::Time::setTimeScale(eng::Time::timeScale() < 0.5f ? 1.0f : 0.1f); }

void UIDebugInfoCtrl::OnOpen() {
    ZEventSystem::Regist(EventType::OnDebugInfoRefreshState, this,
                         ZeventHandler(this, [](const EventArgs&) { UIDebugInfoView::ReloadSettings(); }));
    ZEventSystem::Regist(EventType::OnDebugDrawLine, this, ZeventHandler(this, [this](const EventArgs& args) {
                             // The points are the event's first argument, so an event without
                             // arguments has nothing to draw.
                             if (args.empty()) return;
                             if (UIDebugInfoView* v = View())
                                 v->DrawLine(EventArg<std::vector<eng::Vec3>>(args, 0));
                         }));
}

// Both registrations are keyed by this controller and have to be withdrawn here, or events would
// still reach it after closing.
void UIDebugInfoCtrl::OnClose() {
    ZEventSystem::Unregist(EventType::OnDebugInfoRefreshState, this);
    ZEventSystem::Unregist(EventType::OnDebugDrawLine, this);
}
