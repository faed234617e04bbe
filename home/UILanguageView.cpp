/*
 * Builds one row per language and applies the player's choice. The rows are created once in
 * OnInit, and OnShow marks the current one from PlayerDataMgr, which holds the choice; the view
 * keeps no copy. A click stores the new language first, then prepares the font, reports the
 * change, moves the mark and refreshes the texts.
 */
#include "home/UILanguageView.h"

#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventListener.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/UILanguageNodeView.h"
#include "platform/SDKInterface.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UILanguageViewBinding;

BG_UI_COMPONENT(UILanguageView, "UILanguageView");
BG_UI_BINDING(UILanguageViewBinding, "KTV_UI_LANGUAGE",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kNodeGroupRect, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(Language, UILanguageCtrl);

void UILanguageView::DescribeFields(ui::FieldSet<UILanguageView>& f) {
    f.Field("NodePrefab", &UILanguageView::NodePrefab);
}

void UILanguageView::OnInit() {
    UIViewBase::OnInit();
    _buildNodes();
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
}

void UILanguageView::_buildNodes() {
    eng::Node* group = Find(kNodeGroupRect);
    for (const EnumName<Language>& entry : LanguageNames()) {
        // Without the group node no row is made, and the error below is logged once for each
        // language.
        eng::Node* row = group ? NodePrefab.Instantiate(group) : nullptr;
        UILanguageNodeView* node = row ? row->GetComponent<UILanguageNodeView>() : nullptr;
        if (!node) {
            ZLog::ErrorFormat("UILanguageView._buildNodes failed, no row for {0}", entry.name);
            continue;
        }
        row->setName(entry.name);
        node->SetInfo(entry.value);
        // Only rows with their component get in here, in the order of LanguageNames.
        _nodes.emplace_back(node);
        // Copied so that the handler keeps its own value after the loop has moved on.
        const Language language = entry.value;
        // The handler plays the click itself.
        if (ZEventListener* l = ZEventListener::Get(row)) l->OnClick = [this, language] { _onNodeClick(language); };
    }
}

// Only the title is translated; the rows keep the names SetInfo gave them.
void UILanguageView::OnRefreshText() { LanguageMgr::Instance().SetText(Get<ui::Text>(kTittleTxt), "Language"); }

void UILanguageView::OnShow() { _refreshSelection(); }

eng::Routine UILanguageView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UILanguageView::CloseAnim() { return EmptyAnim(); }

void UILanguageView::OnCloseClick() { UIMgr::Instance().Close(UIId::Language); }

void UILanguageView::_onNodeClick(Language language) {
    PlayButtonSound();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // Choosing the current language still plays the click but stores and reports nothing.
    if (data.GetCurrentLanguage() == static_cast<int>(language)) return;
    // Must come before _refreshSelection, which reads the language back from here; otherwise the
    // old row would stay marked.
    data.SetCurrentLanguage(static_cast<int>(language));
    LanguageMgr::Instance().WarmUpFont();
    SDKInterface::SetTa({{"language", ToString(language)}});
    _refreshSelection();
    UIMgr::Instance().RefreshAllTexts();
}

// A stored value outside the languages marks no row.
void UILanguageView::_refreshSelection() {
    const int current = PlayerDataMgr::Instance().GetCurrentLanguage();
    for (const eng::Ref<UILanguageNodeView>& node : _nodes)
        if (UILanguageNodeView* n = node.get()) n->SetSelected(static_cast<int>(n->GetLanguage()) == current);
}
