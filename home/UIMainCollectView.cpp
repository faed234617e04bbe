/*
 * Registers the home collect screen with the UI system: its component, the single node path its
 * binding expects, the controller it opens through, and the template field exposed by name.
 */
#include "home/UIMainCollectView.h"

#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIScreens.h"

BG_UI_COMPONENT(UIMainCollectView, "UIMainCollectView");
BG_UI_BINDING(UIMainCollectViewBinding, "KTV_UI_MAIN_COLLECT",
              {{UIMainCollectViewBinding::kMainRect, eng::ui::Kind<eng::ui::RectTransform>()}});
BG_UI_SCREEN(MainCollect, UIMainCollectCtrl);

void UIMainCollectView::DescribeFields(eng::ui::FieldSet<UIMainCollectView>& f) {
    f.Field("MedalPrefab", &UIMainCollectView::MedalPrefab);
}
