/*
 * Holds the default behaviour screens inherit: lookups are bound to the view's root in OnInit and
 * dropped when the component is destroyed, and taps are routed through a ZEventListener.
 */
#include "ui/UIViewBase.h"

#include "core/GameUtil.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

eng::ui::Canvas* UIViewBase::GetCanvas() {
    if (!_canvas) _canvas = node()->GetOrAddComponent<eng::ui::Canvas>();
    return _canvas.get();
}

void UIViewBase::OnInit() { _binding.Bind(node()); }

void UIViewBase::OnViewDestroy() {
    _binding.Clear();
    _canvas = nullptr;
    GR = nullptr;
}

// Destruction goes through the virtual OnViewDestroy, so a derived view's cleanup runs here too;
// an override must call the base version to release the cached references.
void UIViewBase::OnDestroy() { OnViewDestroy(); }

eng::Routine UIViewBase::OpenAnim() { co_return; }
eng::Routine UIViewBase::CloseAnim() { co_return; }

eng::Routine UIViewBase::PopScaleAnim(eng::Node* panel) { co_await GameUtil::PopScaleSequence(panel); }

eng::Routine UIViewBase::EmptyAnim() { co_await GameUtil::EmptySequence(); }

void UIViewBase::PlayButtonSound() {
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_COMMON_BTN, SoundMgr::kDefaultMinInterval, 1.0f);
}

void UIViewBase::BindClick(eng::Node* button, std::function<void()> handler) {
    ZEventListener* listener = ZEventListener::Get(button);
    if (!listener) return;
    // Assigning OnClick replaces the node's earlier handler. With an empty handler the tap still
    // plays the sound.
    listener->OnClick = [handler = std::move(handler)] {
        PlayButtonSound();
        if (handler) handler();
    };
}

void UIViewBase::BindClick(std::string_view path, std::function<void()> handler) {
    BindClick(Find(path), std::move(handler));
}
