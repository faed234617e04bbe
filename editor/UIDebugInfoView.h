#pragma once
#include <vector>

#include "core/ZEventSystem.h"
#include "engine/core/Math.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng {
class Node;
namespace ui {
class CanvasGroup;
}
}  // namespace eng

// The node paths of the debug overlay's template (KTV_UI_DEBUG_INFO).
class UIDebugInfoViewBinding : public UIViewBase {
public:
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kFps = "main_rect/fps_txt";
    static constexpr const char* kFpsDesc = "main_rect/fps_txt/fps_desc_txt";
    static constexpr const char* kInfoGroup = "main_rect/debug_info_group_go";
    static constexpr const char* kFallDesc = "main_rect/debug_info_group_go/fall_ball_desc_txt";
    static constexpr const char* kFallCount = "main_rect/debug_info_group_go/fall_ball_desc_txt/fall_ball_cnt_txt";
    static constexpr const char* kUnstableDesc = "main_rect/debug_info_group_go/unstable_desc_txt";
    static constexpr const char* kUnstableCount = "main_rect/debug_info_group_go/unstable_desc_txt/unstable_cnt_txt";
    static constexpr const char* kFold = "main_rect/fold_btn";
    static constexpr const char* kFoldDesc = "main_rect/fold_btn/fold_desc_txt";
    static constexpr const char* kFunc = "main_rect/func_rect";
    static constexpr const char* kTimeScale = "main_rect/func_rect/time_scale_btn";
    static constexpr const char* kTimeScaleDesc = "main_rect/func_rect/time_scale_btn/time_scale_desc_txt";
    static constexpr const char* kClearCurve = "main_rect/func_rect/clear_curve_btn";
    static constexpr const char* kClearCurveDesc = "main_rect/func_rect/clear_curve_btn/clear_curve_desc_txt";
    static constexpr const char* kSegmentRect = "main_rect/segment_move_rect";
};

// The developer overlay (UIId DebugInfo), opened on every scene load above everything: the
// frame rate, the board's falling and lock counters, a time-scale toggle and drawn debug lines,
// each part shown by its debug switch. The switches live here for the whole run; the debug
// panel flips the persisted ones and sends OnDebugInfoRefreshState.
class UIDebugInfoView : public UIDebugInfoViewBinding {
public:
    static inline bool ShowFPS = false;
    static inline bool ShowDebugInfo = false;
    static inline bool ShowFunc = false;
    // The whole overlay's opacity, set by the debug panel's slider; applied clamped to 0..1.
    static inline float Alpha = 1;

    // The line drawn for each OnDebugDrawLine (a line renderer's template).
    eng::ui::TemplateRef SegmentLinePrefab;

    static void DescribeFields(eng::ui::FieldSet<UIDebugInfoView>& f);
    static void ReloadSettings();
    void OnInit() override;
    void OnShow() override;
    void OnUpdate() override;

    // Points in screen pixels; each becomes a point of one new line under segment_move_rect.
    void DrawLine(const std::vector<eng::Vec3>& points);
    void ClearLines();
    void ToggleFuncPanel();
    static void ToggleTimeScale();
    size_t LineCount() const { return _lines.size(); }

private:
    eng::ui::CanvasGroup* _group = nullptr;
    double _lastRefresh = 0;
    std::vector<eng::Node*> _lines;
};

class UIDebugInfoCtrl : public UICtrl<UIDebugInfoView> {
public:
    void OnOpen() override;
    void OnClose() override;
};
