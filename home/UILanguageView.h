#pragma once
#include <vector>

#include "core/Language.h"
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class UILanguageNodeView;

// The node paths of the language screen's template (KTV_UI_LANGUAGE).
class UILanguageViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kNodeGroupRect = "main_rect/node_bg/node_group_rect";
};

// The language picker (UIId Language), opened from the settings popup: the ten languages by
// their own names, the current one marked. Choosing another stores it, reports it and sets
// every text of every loaded screen again; the screen stays open.
class UILanguageView : public UILanguageViewBinding {
public:
    eng::ui::TemplateRef NodePrefab;
    static void DescribeFields(eng::ui::FieldSet<UILanguageView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnCloseClick();
    void _onNodeClick(Language language);

    const std::vector<eng::Ref<UILanguageNodeView>>& Nodes() const { return _nodes; }

private:
    void _buildNodes();
    void _refreshSelection();

    std::vector<eng::Ref<UILanguageNodeView>> _nodes;
};

class UILanguageCtrl : public UICtrl<UILanguageView> {};
