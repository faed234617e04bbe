// Renders the desktop stand-ins' own screens over a game screen, to look at them:
//   build/standinshots OUTPUT_FOLDER   -> ad_overlay.png (a rewarded video two seconds in),
//                                         purchase_sheet.png (the store's sheet for 5,000 coins),
//                                         ad_banner.png (the banner over the board),
//                                         ad_debugger.png (the mediation debugger's unit list)
// Runs headless through the real stand-ins and platform services; the player data lives in a
// temporary store, never the player's own.
#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Art.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/UISystem.h"
#include "platform/AdSDKListener.h"
#include "platform/AdStandIn.h"
#include "platform/AndroidBridge.h"
#include "platform/DeviceStandIn.h"
#include "platform/SDKInterface.h"
#include "platform/SelfAdSDK.h"
#include "tools/PictureTool.h"

namespace {

// The board the player left for the ad or the store: a background and rows of bubbles.
void BuildGameScreen() {
    eng::Node* root = eng::Node::Create("GameScreen");
    root->SetSurviveScene(true);
    PictureTool::Background(root);
    const char* colours[] = {"red", "yellow", "blue", "green", "purple", "pink", "cyan"};
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 9 - row % 2; ++col) {
            std::string art = std::string("ktv_item_bubble_") + colours[(col * 3 + row * 2 + col / 3) % 7];
            PictureTool::Sprite(root, art.c_str(), {48.0f + col * 78.0f + (row % 2) * 39.0f, 1210.0f - row * 68.0f}, 100.0f,
                   "Game", 0);
        }
    PictureTool::Sprite(root, "ktv_item_bubble_pink", {360, 300}, 110.0f, "Game", 1);
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("standinshots");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();
    eng::ui::UISystem::Install();
    DeviceStandIn::Install();
    AdStandIn::Install();
    AdSDKListener::CreateSceneObject();
    SelfAdSDK::CreateSceneObject();
    BuildGameScreen();
    app.StepFrames(40);  // the SDK starts and its ads load

    SDKInterface::PlayVideo(VideoAdReason::Spin);
    app.StepFrames(120);
    tool.Save("ad_overlay.png");
    AdStandIn::Instance()->Close();
    app.StepFrames(2);

    SDKInterface::Pay(StorePackage::BuyCoin2, "L");
    app.StepFrames(2);
    tool.Save("purchase_sheet.png");
    DeviceStandIn::Instance()->Store().Cancel();
    app.StepFrames(2);

    for (int level = 1; level < 8; ++level) PlayerDataMgr::Instance().SetLevelStars(level, 3);
    AndroidBridge::ShowBanner();
    app.StepFrames(2);
    tool.Save("ad_banner.png");

    AdStandIn::Instance()->ShowMediationDebugger();
    app.StepFrames(2);
    tool.Save("ad_debugger.png");
    AdStandIn::Instance()->CloseMediationDebugger();

    return tool.ExitCode();
}
