#pragma once
#include "ui/UIItemPropInfo.h"

// A slot label of the spin wheel (KTV_UI_ITEM_PROP_SPIN): no count for a single booster, the
// plain number otherwise ("2000", not "x2000").
class UISpinItemPropInfo : public UIItemPropInfo {
public:
    static void DescribeFields(eng::ui::FieldSet<UISpinItemPropInfo>& f) { DescribeBase(f); }
    std::string GetCountText() const override;
};
