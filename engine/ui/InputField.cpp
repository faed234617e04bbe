/*
 * Edits a UTF-8 string through a caret counted in code points. An edit decodes the text, changes
 * it, encodes it back, refreshes the display through Show and then tells the listeners, so they
 * see finished state. Focus begins in OnSelect and ends in OnDeselect; the activate and deactivate
 * calls go through the event system's selection to get there. LateTick only drives the caret's
 * blinking.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {
// Picks one to four bytes by the size of the code point, with six bits in each byte after the
// first. U+20AC becomes E2 82 AC.
std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Half a second on, half off.
constexpr float kBlinkPeriod = 1.0f;
}  // namespace

// Listeners get the stored text, which the character limit may have shortened.
void InputField::setText(std::string_view t) {
    if (t == text_) return;
    SetTextWithoutNotify(t);
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    std::u32string cps = DecodeUtf8(t);
    // Cutting code points, not bytes, keeps a multi-byte character from being split.
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) cps.resize(characterLimit);
    text_ = EncodeUtf8(cps);
    // During an edit the caret stays in place unless the new text is too short for it; otherwise
    // it goes to the end.
    caret_ = std::min(caret_, static_cast<int>(cps.size()));
    if (!focused_) caret_ = static_cast<int>(cps.size());
    Show();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    SetTicking(true);
    Show();
}

void InputField::OnDisable() {
    // Ends the edit before the base class disables the field, so onEndEdit still reports the text.
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData& d) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ActivateInputField();
}

void InputField::ActivateInputField() {
    if (readOnly || !IsInteractable() || !node()) return;
    // Focus is not set here: OnSelect does that, and sets up the caret with it.
    EventSystem::SetSelected(node());
}

void InputField::DeactivateInputField() {
    if (EventSystem::selected() == node()) EventSystem::SetSelected(nullptr);
    else if (focused_) OnDeselect();
}

void InputField::OnSelect() {
    if (readOnly) return;
    focused_ = true;
    caret_ = static_cast<int>(DecodeUtf8(text_).size());
    blink_ = 0;
    Show();
}

void InputField::OnDeselect() {
    // With the flag cleared before the listeners run, onEndEdit fires once per edit even if a
    // listener deactivates the field again.
    if (!focused_) return;
    focused_ = false;
    Show();
    onEndEdit.Invoke(text_);
}

bool InputField::Accepts(char32_t c, const std::u32string& cur, size_t at) const {
    // Control characters are refused for every content type; a newline passes only in multi-line
    // fields, before the type is looked at.
    if (c < 0x20 || c == 0x7F) return multiLine && c == U'\n';
    switch (contentType) {
        case ContentType::Standard: return true;
        case ContentType::Alphanumeric: return IsDigit(c) || IsLetter(c);
        case ContentType::IntegerNumber:
            // A digit may not go in front of a leading minus: typing 5 at the start of "-3" is
            // refused, as "5-3" is no number.
            if (IsDigit(c)) return !(at == 0 && !cur.empty() && cur[0] == U'-');
            // A minus goes only to the front, and only once: "12" with the caret at 0 becomes
            // "-12".
            return c == U'-' && at == 0 && (cur.empty() || cur[0] != U'-');
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return !(at == 0 && !cur.empty() && cur[0] == U'-');
            if (c == U'-') return at == 0 && (cur.empty() || cur[0] != U'-');
            if (c == U'.') return cur.find(U'.') == std::u32string::npos;
            return false;
    }
    return true;
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_ || readOnly) return;
    std::u32string cur = DecodeUtf8(text_);
    bool changed = false;
    for (char32_t c : DecodeUtf8(utf8)) {
        // Checked for each character, so a long input is taken up to the limit and the rest
        // dropped.
        if (characterLimit > 0 && static_cast<int>(cur.size()) >= characterLimit) break;
        size_t at = static_cast<size_t>(std::clamp(caret_, 0, static_cast<int>(cur.size())));
        // Refused characters are skipped one by one: "1a2" put into an empty integer field leaves
        // "12".
        if (!Accepts(c, cur, at)) continue;
        cur.insert(cur.begin() + at, c);
        ++caret_;
        changed = true;
    }
    if (!changed) return;
    text_ = EncodeUtf8(cur);
    blink_ = 0;
    Show();
    // One notification for the whole input, however many characters went in.
    onValueChanged.Invoke(text_);
}

void InputField::OnKeyInput(Key key) {
    if (!focused_) return;
    std::u32string cur = DecodeUtf8(text_);
    int n = static_cast<int>(cur.size());
    caret_ = std::clamp(caret_, 0, n);
    bool changed = false;
    switch (key) {
        case Key::Backspace:
            if (caret_ > 0) {
                cur.erase(cur.begin() + (caret_ - 1));
                --caret_;
                changed = true;
            }
            break;
        case Key::Delete:
            if (caret_ < n) {
                cur.erase(cur.begin() + caret_);
                changed = true;
            }
            break;
        case Key::Left: caret_ = std::max(0, caret_ - 1); break;
        case Key::Right: caret_ = std::min(n, caret_ + 1); break;
        case Key::Enter:
            if (multiLine) {
                // Going through OnTextInput applies the character limit and brings its own refresh
                // and notification, so nothing is left to do here.
                OnTextInput("\n");
                return;
            }
            DeactivateInputField();
            return;
        default: return;
    }
    // Restarting the blink keeps the caret visible right after a key moves it or edits the text.
    blink_ = 0;
    if (changed) text_ = EncodeUtf8(cur);
    Show();
    if (changed) onValueChanged.Invoke(text_);
}

void InputField::LateTick(float dt) {
    if (!focused_) return;
    float before = std::fmod(blink_, kBlinkPeriod);
    blink_ += dt;
    float after = std::fmod(blink_, kBlinkPeriod);
    // Refreshes only when the blink crosses into its other half: a step from 0.48 to 0.52 does,
    // one from 0.52 to 0.6 does not.
    if ((before < kBlinkPeriod / 2) != (after < kBlinkPeriod / 2)) Show();
}

void InputField::Show() {
    if (Text* t = textComponent.get()) {
        t->setText(text_);
        bool on = focused_ && std::fmod(blink_, kBlinkPeriod) < kBlinkPeriod / 2;
        // A caret position of -1 stands for no caret when the field is not focused.
        t->setCaret(focused_ ? caret_ : -1, on);
    }
    // The placeholder also hides while an empty field is being edited.
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && !focused_);
}

}  // namespace eng::ui
