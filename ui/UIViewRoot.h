#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Font.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"

namespace eng {
class Camera;
}
namespace eng::ui {
class CanvasGroup;
class CanvasScaler;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace eng::ui

// The root canvas of every screen (template UI_VIEW_ROOT), made once at start-up and kept for
// the run, with the "BackCanvas" beside it (template UI_BACK_CANVAS). It gives the view manager
// the two parents of the views and the safe-area insets, and owns the shared overlays: the
// input blocker ("ui_block", a counter), the dim background ("ui_bg", a counter with fades),
// the rising toasts, the two loading views and a hidden warm-up text.
//
//   UIViewRoot::Instance->ShowNotice("NoVideo", true);
//   co_await UIViewRoot::Instance->ShowLoading(false);  ...  co_await UIViewRoot::Instance->HideLoading();
class UIViewRoot : public eng::Component {
public:
    static constexpr float DesignWidth = 720.0f;
    static constexpr float DesignHeight = 1280.0f;
    static constexpr float ShowBgAlpha = 0.8203125f;
    static constexpr const char* kTemplate = "UI_VIEW_ROOT";
    static constexpr const char* kBackTemplate = "UI_BACK_CANVAS";
    static constexpr const char* kBackCanvasName = "BackCanvas";

    // The live root; null until one is created.
    static inline UIViewRoot* Instance = nullptr;
    // The screen's centre in pixels (whole-number halves), set when the root is created: where
    // coin and reward flights start by default.
    static inline eng::Vec3 ScreenCenter{};

    // The template of one toast: a canvas group on its root and a text child "notice_txt".
    eng::ui::TemplateRef NoticeTemplate;
    static void DescribeFields(eng::ui::FieldSet<UIViewRoot>& f);

    // Instantiates the root and the back canvas as surviving scene objects (once; later calls
    // answer the live root). Null, logged, when a template does not load.
    static UIViewRoot* CreateSceneObject();
    // The scaler's match value for a screen: 0 (match width) when height / width >= 16/9,
    // else 1 (match height).
    static float MatchForScreen(int width, int height);

    eng::ui::RectTransform* GetFrontRoot();
    eng::ui::RectTransform* GetBackRoot();
    // The UI camera: null, since the root canvas is drawn in screen space; the toolkit's
    // conversions take null as the design space the UI lives in.
    const eng::Camera* GetUICamera() const { return nullptr; }
    // The safe-area insets in UI units (ScreenAdapter's ratios times the front root's height).
    float GetSafeAreaTop();
    float GetSafeAreaBottom();
    // Height of the layer rectangle in UI units (the banner height is 80 of these).
    float GetLayerRectHeight();

    // Input blocking: "ui_block" takes every tap while the counter is above 0.
    void BlockInput();
    void UnblockInput();
    int BlockCount() const { return _blockCount; }
    // The dim background: raised while the counter is above 0, faded in 0.35 s, out in 0.1 s.
    void ShowBg(bool immediate);
    void HideBg(bool immediate);
    int BgCount() const { return _bgCount; }
    eng::Color BgColor();

    // A toast rising from the middle of the screen; the text is a language key when isKey.
    void ShowNotice(std::string_view text, bool isKey);
    // How many toast items exist (they are reused once their rise has ended).
    size_t NoticeItemCount() const { return _notices.size(); }

    // The loading views: the start-up one (gameLoading false, with the progress bar) or the
    // one between scenes (faded in over 0.4 s; the routine ends when the fade has).
    eng::Routine ShowLoading(bool gameLoading);
    // Fill of the progress bar (0..1); ignored while the between-scenes view is shown.
    void SetLoadingProgress(float progress);
    // "Loading.", "Loading..", "Loading..." by i modulo 3; the dots of the bar follow.
    void SetLoadingText(int i);
    // Hides both loading views and fades the cover out (1 to 0.2 over 0.4 s, then 0).
    eng::Routine HideLoading();
    bool IsGameLoading() const { return _gameLoading; }

    // The hidden warm-up text: the font and characters the localization warms up.
    void SetWarmupText(const eng::FontPtr& font, const std::string& text);

    // Node lookups by the root template's paths (cached).
    eng::Node* Child(std::string_view path);

protected:
    void OnAttach() override;
    void OnDestroy() override;

private:
    struct NoticeItem {
        eng::Ref<eng::ui::RectTransform> rect;
        eng::Ref<eng::ui::Text> text;
        eng::Ref<eng::ui::CanvasGroup> group;
        bool inUse = false;
    };
    void _updateBg(bool immediate);
    void _setBlockActive();
    void _hideLoadingViews();
    eng::Routine _fadeOutCover();
    static eng::Routine _fitLoadingBackground(eng::Ref<UIViewRoot> self);
    NoticeItem* _takeNotice();
    eng::ui::Image* _bg();
    eng::ui::CanvasGroup* _cover();

    int _blockCount = 0;
    int _bgCount = 0;
    eng::Tween _bgTween;
    bool _gameLoading = false;
    std::vector<NoticeItem> _notices;
    std::vector<std::pair<std::string, eng::Ref<eng::Node>>> _nodes;
    eng::Ref<eng::Node> _backCanvas;
    static constexpr const char* kLoadingTexts[3] = {"Loading.", "Loading..", "Loading..."};
};
