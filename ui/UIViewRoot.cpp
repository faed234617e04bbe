/*
 * Builds the root canvas and its back canvas, then serves the overlays shared by all screens.
 * CreateSceneObject instantiates both templates, OnAttach publishes the live root through
 * Instance, and OnDestroy withdraws it and takes the back canvas along. The input blocker and the
 * dim background are counted, so overlapping users must pair each raise with one release. Toasts
 * come from a growing pool, and the loading views share one cover that HideLoading fades away.
 * Overlay nodes are reached by path through Child, and most methods do nothing when a node is
 * absent.
 */
#include "ui/UIViewRoot.h"

#include <algorithm>

#include "core/LanguageMgr.h"
#include "core/ScreenAdapter.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTweens.h"

BG_UI_COMPONENT(UIViewRoot, "UIViewRoot");

namespace {
const eng::Color kDimColor{0, 0, 0, UIViewRoot::ShowBgAlpha};
const eng::Color kClearColor{0, 0, 0, 0};

constexpr const char* kBlock = "ui_block";
constexpr const char* kBg = "ui_bg";
constexpr const char* kNotice = "ui_notice";
constexpr const char* kLoading = "ui_loading";
constexpr const char* kLoadingBg = "ui_loading/bg_raw";
constexpr const char* kProgress = "ui_loading/progressbg/progress_img";
constexpr const char* kLoadingText = "ui_loading/loading_normal_txt";
constexpr const char* kCover = "ui_loading_cg";
constexpr const char* kGameLoading = "ui_game_loading";
constexpr const char* kWarmup = "duck_72_txt";
// The three dots under the bar light up with the loading text.
constexpr const char* kDots[3] = {"ui_loading/dots_rect/dot_0", "ui_loading/dots_rect/dot_1",
                                  "ui_loading/dots_rect/dot_2"};
}  // namespace

void UIViewRoot::DescribeFields(eng::ui::FieldSet<UIViewRoot>& f) { f.Field("NoticeTemplate", &UIViewRoot::NoticeTemplate); }

// Compares the shape of the screen with 16:9. 720 by 1280 sits exactly on the limit and gives 0,
// while 1536 by 2048 has a ratio of 1.33 and gives 1. A width of zero or less gives 0 and avoids
// the division.
float UIViewRoot::MatchForScreen(int width, int height) {
    if (width <= 0) return 0;
    return static_cast<float>(height) / static_cast<float>(width) >= 16.0f / 9.0f ? 0.0f : 1.0f;
}

UIViewRoot* UIViewRoot::CreateSceneObject() {
    if (Instance) return Instance;
    eng::Node* back = eng::ui::Templates::Instantiate(kBackTemplate, nullptr);
    eng::Node* front = eng::ui::Templates::Instantiate(kTemplate, nullptr);
    UIViewRoot* root = front ? front->GetComponent<UIViewRoot>() : nullptr;
    // Both templates are required, so whichever one loaded is destroyed again. _backCanvas is not
    // assigned yet at this point, so the root's OnDestroy cannot destroy the back canvas a second
    // time.
    if (!back || !root) {
        ZLog::Error("UIViewRoot.CreateSceneObject failed, the root templates did not load");
        if (back) eng::Node::Destroy(back);
        if (front) eng::Node::Destroy(front);
        return nullptr;
    }
    back->setName(kBackCanvasName);
    back->SetSurviveScene(true);
    front->SetSurviveScene(true);
    root->_backCanvas = back;
    eng::Routines::Start(front, _fitLoadingBackground(eng::Ref<UIViewRoot>(root)));
    return root;
}

void UIViewRoot::OnAttach() {
    Instance = this;
    // The halves are integer divisions: a width of 1125 gives 562, not 562.5.
    ScreenCenter = {static_cast<float>(eng::Screen::width() / 2), static_cast<float>(eng::Screen::height() / 2), 0};
    if (auto* scaler = node()->GetComponent<eng::ui::CanvasScaler>())
        scaler->setMatchWidthOrHeight(MatchForScreen(ScreenAdapter::Width(), ScreenAdapter::Height()));
    // The sink captures no pointer and looks Instance up on each call, so it does nothing once the
    // root is gone.
    LanguageMgr::Instance().SetWarmupTextSink([](const eng::FontPtr& font, const std::string& chars) {
        if (Instance) Instance->SetWarmupText(font, chars);
    });
}

void UIViewRoot::OnDestroy() {
    // Only the root that is currently published may clear Instance, the text sink and the back
    // canvas; any other copy leaves this shared state alone.
    if (Instance != this) return;
    Instance = nullptr;
    if (LanguageMgr::HasInstance()) LanguageMgr::Instance().SetWarmupTextSink(nullptr);
    if (eng::Node* back = _backCanvas.get()) eng::Node::Destroy(back);
}

// A cached entry counts only while its node is alive; after that the path is searched again and a
// new entry is appended. Failed searches are not cached, so a node added later is still found.
eng::Node* UIViewRoot::Child(std::string_view path) {
    for (auto& [p, n] : _nodes)
        if (p == path && n) return n.get();
    eng::Node* n = node()->Find(path);
    if (n) _nodes.emplace_back(std::string(path), eng::Ref<eng::Node>(n));
    return n;
}

eng::ui::RectTransform* UIViewRoot::GetFrontRoot() { return eng::ui::RectTransform::Of(node()); }

eng::ui::RectTransform* UIViewRoot::GetBackRoot() {
    // An empty reference is resolved again by name, which relies on CreateSceneObject having
    // renamed the node.
    if (!_backCanvas) _backCanvas = eng::ui::FindNodeByPath(kBackCanvasName);
    return _backCanvas ? eng::ui::RectTransform::Of(_backCanvas.get()) : nullptr;
}

float UIViewRoot::GetLayerRectHeight() {
    auto* rt = GetFrontRoot();
    float h = rt ? rt->size().y : 0;
    // A root without a size yet falls back to the design height, so the insets stay usable: a
    // ratio of 0.05 then gives 64 units.
    return h > 0 ? h : DesignHeight;
}

float UIViewRoot::GetSafeAreaTop() { return ScreenAdapter::GetSafeTopRatio() * GetLayerRectHeight(); }
float UIViewRoot::GetSafeAreaBottom() { return ScreenAdapter::GetSafeBottomRatio() * GetLayerRectHeight(); }

// ---- Input block and dim background ----

void UIViewRoot::_setBlockActive() {
    if (eng::Node* n = Child(kBlock)) n->SetActive(_blockCount > 0);
}

void UIViewRoot::BlockInput() {
    ++_blockCount;
    _setBlockActive();
}

void UIViewRoot::UnblockInput() {
    // Clamped at zero, so a surplus release cannot cancel a later block. After two blocks and one
    // release the count is 1 and input stays blocked.
    _blockCount = std::max(0, _blockCount - 1);
    _setBlockActive();
}

eng::ui::Image* UIViewRoot::_bg() {
    eng::Node* n = Child(kBg);
    return n ? n->GetComponent<eng::ui::Image>() : nullptr;
}

eng::Color UIViewRoot::BgColor() {
    eng::ui::Image* img = _bg();
    return img ? img->color() : kClearColor;
}

void UIViewRoot::ShowBg(bool immediate) {
    ++_bgCount;
    _updateBg(immediate);
}

void UIViewRoot::HideBg(bool immediate) {
    _bgCount = std::max(0, _bgCount - 1);
    _updateBg(immediate);
}

void UIViewRoot::_updateBg(bool immediate) {
    // The running fade is stopped first, otherwise two tweens would write the same colour when the
    // background is shown and hidden in quick succession.
    if (_bgTween.IsActive()) _bgTween.Kill(false);
    _bgTween = {};
    eng::ui::Image* img = _bg();
    if (!img) return;
    if (_bgCount > 0) {
        if (immediate) img->setColor(kDimColor);
        else _bgTween = eng::tw::ColorTo(img, kDimColor, 0.35f);
    } else {
        if (immediate) img->setColor(kClearColor);
        else _bgTween = eng::tw::ColorTo(img, kClearColor, 0.1f).SetEase(eng::Ease::Linear);
    }
}

// ---- Toasts ----

UIViewRoot::NoticeItem* UIViewRoot::_takeNotice() {
    // Reuses an idle toast whose node still exists, else instantiates another. The returned
    // pointer refers into _notices and is valid only until the vector next grows.
    for (NoticeItem& item : _notices)
        if (!item.inUse && item.rect) return &item;
    eng::Node* parent = Child(kNotice);
    eng::Node* n = NoticeTemplate ? NoticeTemplate.Instantiate(parent ? parent : node()) : nullptr;
    if (!n) {
        ZLog::Error("UIViewRoot.ShowNotice failed, no notice template");
        return nullptr;
    }
    NoticeItem item;
    item.rect = eng::ui::RectTransform::Of(n);
    item.group = n->GetOrAddComponent<eng::ui::CanvasGroup>();
    eng::Node* t = n->Find("notice_txt");
    item.text = t ? t->GetOrAddComponent<eng::ui::Text>() : nullptr;
    _notices.push_back(item);
    return &_notices.back();
}

void UIViewRoot::ShowNotice(std::string_view text, bool isKey) {
    if (text.empty()) return;
    NoticeItem* item = _takeNotice();
    if (!item) return;
    item->inUse = true;
    if (isKey) LanguageMgr::Instance().SetText(item->text.get(), text);
    else if (item->text) item->text->setText(text);
    eng::ui::RectTransform* rt = item->rect.get();
    // A reused toast was left inactive, raised by 100 units and fully transparent, so all three
    // are reset before it rises again.
    rt->node()->SetActive(true);
    rt->setAnchoredPosition({0, 0});
    item->group->setAlpha(1);
    // The item is found again by its rect: the list may grow (and move) while it rises.
    eng::Ref<eng::ui::RectTransform> key = item->rect;
    eng::Sequence seq = eng::tw::NewSequence();
    // The toast rests for 0.3 s, then moves and fades together for 2 s, so it becomes free again
    // after 2.3 s. A further toast requested before then needs another item.
    seq.AppendInterval(0.3f)
        .Append(eng::tw::AnchorMoveY(rt, 100.0f, 2.0f).SetEase(eng::Ease::OutSine))
        .Join(eng::tw::FadeTo(item->group.get(), 0.0f, 2.0f).SetEase(eng::Ease::OutQuad))
        .AppendCallback([key] {
            if (!Instance || !key) return;
            for (NoticeItem& it : Instance->_notices)
                if (it.rect == key) {
                    key->node()->SetActive(false);
                    it.inUse = false;
                }
        });
    seq.SetTarget(eng::TweenTarget(this));
}

// ---- Loading views ----

eng::ui::CanvasGroup* UIViewRoot::_cover() {
    eng::Node* n = Child(kCover);
    return n ? n->GetOrAddComponent<eng::ui::CanvasGroup>() : nullptr;
}

eng::Routine UIViewRoot::ShowLoading(bool gameLoading) {
    if (eng::Node* n = Child(kLoading)) n->SetActive(!gameLoading);
    eng::Node* game = Child(kGameLoading);
    if (game) game->SetActive(gameLoading);
    // Must be set before SetLoadingProgress, which ignores calls while this flag is true: the
    // reset to 0 reaches the bar only for the start-up view.
    _gameLoading = gameLoading;
    if (auto* cover = _cover()) cover->setAlpha(0);
    SetLoadingProgress(0);
    // The start-up view has no fade, so the routine ends here without waiting.
    if (!gameLoading || !game) co_return;
    auto* group = game->GetOrAddComponent<eng::ui::CanvasGroup>();
    group->setAlpha(0.2f);
    co_await eng::tw::FadeTo(group, 1.0f, 0.4f).SetEase(eng::Ease::Linear);
}

void UIViewRoot::SetLoadingProgress(float progress) {
    if (_gameLoading) return;
    eng::Node* n = Child(kProgress);
    if (auto* img = n ? n->GetComponent<eng::ui::Image>() : nullptr) img->setFillAmount(eng::Clamp01(progress));
}

void UIViewRoot::SetLoadingText(int i) {
    // The second modulo keeps negative input in range: -1 becomes 2 and 4 becomes 1. With k = 1,
    // dots 0 and 1 are fully opaque and dot 2 stays at 0.35.
    int k = ((i % 3) + 3) % 3;
    eng::Node* n = Child(kLoadingText);
    if (auto* t = n ? n->GetComponent<eng::ui::Text>() : nullptr) t->setText(kLoadingTexts[k]);
    for (int d = 0; d < 3; ++d)
        if (eng::Node* dot = Child(kDots[d]))
            if (auto* img = dot->GetComponent<eng::ui::Image>()) img->setAlpha(d <= k ? 1.0f : 0.35f);
}

void UIViewRoot::_hideLoadingViews() {
    if (eng::Node* n = Child(kLoading)) n->SetActive(false);
    if (eng::Node* n = Child(kGameLoading)) n->SetActive(false);
}

eng::Routine UIViewRoot::HideLoading() {
    _hideLoadingViews();
    co_await _fadeOutCover();
}

eng::Routine UIViewRoot::_fadeOutCover() {
    eng::ui::CanvasGroup* cover = _cover();
    if (!cover) co_return;
    cover->setAlpha(1);
    // The cover may be destroyed while the fade is waiting, so both the tween callback and the
    // code after the wait check this reference instead of using the raw pointer.
    eng::Ref<eng::ui::CanvasGroup> ref(cover);
    // Built outside the co_await: a capturing temporary there is destroyed twice when the
    // routine is stopped while it waits.
    eng::Tween fade = eng::tw::Float(eng::TweenTarget(cover), 1.0f, 0.2f, 0.4f,
                                     [ref](float a) {
                                         if (ref) ref->setAlpha(a);
                                     })
                          .SetEase(eng::Ease::Linear);
    co_await fade;
    // The fade stops at 0.2; this last step drops the cover from there to fully transparent.
    if (ref) ref->setAlpha(0);
}

eng::Routine UIViewRoot::_fitLoadingBackground(eng::Ref<UIViewRoot> self) {
    // Waits one frame before reading the canvas size. The root may be destroyed meanwhile, hence
    // the reference and the check that follows.
    co_await eng::NextFrame();
    if (!self) co_return;
    eng::Node* bg = self->Child(kLoadingBg);
    auto* front = self->GetFrontRoot();
    auto* rt = bg ? eng::ui::RectTransform::Of(bg) : nullptr;
    auto* scaler = self->node()->GetComponent<eng::ui::CanvasScaler>();
    if (!rt || !front) co_return;
    bool matchHeight = scaler && scaler->matchWidthOrHeight == 1.0f;
    eng::Vec2 size = rt->sizeDelta();
    // The axis the scaler does not match is the one that can outgrow the picture, so its ratio
    // sets the scale. When height is matched, a front root 960 wide over a 720 wide background
    // gives 1.33. A background size of zero gives 1, and the maximum below means the picture is
    // never shrunk.
    float r = matchHeight ? (size.x > 0 ? front->size().x / size.x : 1) : (size.y > 0 ? front->size().y / size.y : 1);
    bg->setLocalScale(std::max(1.0f, r));
}

// Reached through the sink installed in OnAttach.
void UIViewRoot::SetWarmupText(const eng::FontPtr& font, const std::string& text) {
    eng::Node* n = Child(kWarmup);
    auto* t = n ? n->GetComponent<eng::ui::Text>() : nullptr;
    if (!t) return;
    t->setFont(font);
    t->setText(text);
}
