#pragma once
#include <memory>

#include "ui/UIId.h"

class UICtrlBase;

// The controllers of the built screens, one per id, registered where the screen is written:
//   BG_UI_SCREEN(GuideOk, UIGuideOkCtrl);      // one line in UIGuideOkView.cpp
// The view manager creates one of each when it is made; an id nobody registered gets its
// placeholder screen (ui/UIPlaceholders.h), so registering a screen is what replaces it.
class UIScreens {
public:
    using Factory = std::unique_ptr<UICtrlBase> (*)();
    // Registers at start-up; a second registration of an id is refused with an error.
    static bool Register(UIId id, const char* ctrlName, Factory make);
    // The registered factory, or null.
    static Factory Find(UIId id);
    static const char* CtrlName(UIId id);
};

#define BG_UI_SCREEN_CONCAT_(a, b) a##b
#define BG_UI_SCREEN_CONCAT(a, b) BG_UI_SCREEN_CONCAT_(a, b)
#define BG_UI_SCREEN(Id, CtrlClass)                                                                   \
    [[maybe_unused]] static const bool BG_UI_SCREEN_CONCAT(kBgUiScreen_, __LINE__) = UIScreens::Register( \
        UIId::Id, #CtrlClass, []() -> std::unique_ptr<UICtrlBase> { return std::make_unique<CtrlClass>(); })
