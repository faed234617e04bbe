/*
 * Supplies the wheel's slot label, whose count is empty below 2: 1 gives no text, 2000 gives
 * "2000".
 */
#include "features/UISpinItemPropInfo.h"

#include "core/Fmt.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

BG_UI_COMPONENT(UISpinItemPropInfo, "UISpinItemPropInfo");

std::string UISpinItemPropInfo::GetCountText() const { return Count < 2 ? std::string() : Fmt("{0}", Count); }
