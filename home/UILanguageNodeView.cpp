/*
 * Fills one language row and switches its look. SetInfo stores the language and writes its name,
 * and SetSelected swaps the background and the check mark. The row does not decide whether it is
 * the current choice: its owner compares GetLanguage with the stored setting and passes the result
 * in.
 */
#include "home/UILanguageNodeView.h"

#include "core/LanguageMgr.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(UILanguageNodeView, "UILanguageNodeView");

void UILanguageNodeView::DescribeFields(eng::ui::FieldSet<UILanguageNodeView>& f) {
    f.Field("NormalBg", &UILanguageNodeView::NormalBg)
        .Field("SelectBg", &UILanguageNodeView::SelectBg)
        .Field("Check", &UILanguageNodeView::Check)
        .Field("LanguageTxt", &UILanguageNodeView::LanguageTxt);
}

std::string UILanguageNodeView::GetDisplayName(Language language) {
    // There is no default case, so a compiler that checks enum switches can point out a language
    // added without a name.
    switch (language) {
        case Language::English: return "English";
        case Language::French: return "français";
        case Language::Russian: return "русский";
        case Language::SimplifiedChinese: return "中文简体";
        case Language::German: return "Deutsche";
        case Language::Italian: return "Italiano";
        case Language::Spanish: return "Español";
        case Language::TraditionalChinese: return "中文繁體";
        case Language::Japanese: return "日本語";
        case Language::Korean: return "한국어";
    }
    return {};
}

// Each name is written in its own language's font whatever the game's language: the Chinese,
// Japanese and Korean faces are opened for these rows if nothing else needed them yet.
void UILanguageNodeView::SetInfo(Language language) {
    // Stored even when the label is absent, because the selection is matched by this value and not
    // by the text.
    _language = language;
    if (eng::ui::Text* t = LanguageTxt.get()) {
        t->setFont(LanguageMgr::FontOf(language));
        t->setText(GetDisplayName(language));
    }
}

void UILanguageNodeView::SetSelected(bool selected) {
    _selected = selected;
    // NormalBg is shown exactly when the other two are hidden; an unset reference is skipped.
    if (eng::Node* n = NormalBg.get()) n->SetActive(!selected);
    if (eng::Node* n = SelectBg.get()) n->SetActive(selected);
    if (eng::Node* n = Check.get()) n->SetActive(selected);
}
