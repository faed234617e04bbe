#pragma once
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the home collect screen (KTV_UI_MAIN_COLLECT).
class UIMainCollectViewBinding : public UIViewBase {
public:
    static constexpr const char* kMainRect = "main_rect";
};

// A screen of the season medals the table keeps (UIId MainCollect). Nothing opens it: the
// arrival's fly-ins draw into the home screen itself.
class UIMainCollectView : public UIMainCollectViewBinding {
public:
    eng::ui::TemplateRef MedalPrefab;
    static void DescribeFields(eng::ui::FieldSet<UIMainCollectView>& f);
};

// Its controller takes no arguments.
class UIMainCollectCtrl : public UICtrl<UIMainCollectView> {};
