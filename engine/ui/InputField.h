#pragma once
#include <string>

#include "engine/ui/Selectable.h"

namespace eng::ui {

class Text;
class Graphic;

// Editable single- or multi-line text. A tap selects the field: typed text (the window's text
// input events) goes in at the caret, Backspace / Delete / Left / Right edit, Enter ends the
// edit of a single-line field, a tap elsewhere ends it too; onEndEdit then reports the text.
// The text shows in textComponent, the placeholder while the text is empty. A read-only field
// can be selected but not changed.
class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public ITextInputHandler {
public:
    static void DescribeFields(FieldSet<InputField>& f);
    enum class ContentType : int { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Alphanumeric = 3 };
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // code points; 0 = no limit
    bool readOnly = false;
    bool multiLine = false;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }
    // Selects the field for editing / ends the edit (onEndEdit).
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& d) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKeyInput(Key key) override;
    void LateTick(float dt) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Accepts(char32_t c, const std::u32string& current, size_t at) const;
    void Show();
    std::string text_;
    bool focused_ = false;
    int caret_ = 0;  // code points
    float blink_ = 0;
};

}  // namespace eng::ui
