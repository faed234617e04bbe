#pragma once
#include <string>

#include "core/Language.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class Text;
}

// One row of the language screen (template KTV_LANGUAGE_NODE): the language's own name in its
// own script and font, and the look of the current choice (SelectBg and Check instead of
// NormalBg).
class UILanguageNodeView : public eng::Component {
public:
    eng::Ref<eng::Node> NormalBg, SelectBg, Check;
    eng::Ref<eng::ui::Text> LanguageTxt;
    static void DescribeFields(eng::ui::FieldSet<UILanguageNodeView>& f);

    // The name a player of the language reads it by; empty for a value outside the enumeration.
    static std::string GetDisplayName(Language language);

    void SetInfo(Language language);
    void SetSelected(bool selected);
    Language GetLanguage() const { return _language; }
    bool IsSelected() const { return _selected; }

private:
    Language _language = Language::English;
    bool _selected = false;
};
