#include "ui/UIViewRoot.h"

#include "core/ScreenAdapter.h"

float UIViewRoot::GetSafeAreaTop() const { return ScreenAdapter::GetSafeTopRatio(); }
float UIViewRoot::GetSafeAreaBottom() const { return ScreenAdapter::GetSafeBottomRatio(); }
