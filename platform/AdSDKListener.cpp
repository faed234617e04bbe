/*
 * Connects messages sent by name to a scene object with calls on SDKInterface.
 */
#include "platform/AdSDKListener.h"

#include "core/GameUtil.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"

AdSDKListener* AdSDKListener::CreateSceneObject() {
    std::string name = AndroidBridge::ReceiverObjectName();
    eng::Node* node = eng::SceneManager::FindNode(name);
    // A node already destroyed does not count as found; a new one takes its name.
    if (!node || node->isDestroyed()) node = eng::Node::Create(name);
    node->SetSurviveScene(true);
    // A second call finds the existing component instead of adding another, which would bring a
    // second set of handlers.
    return node->GetOrAddComponent<AdSDKListener>();
}

void AdSDKListener::OnAttach() {
    // The handlers capture nothing and call static functions, so they hold no pointer to this
    // component.
    AddMessageHandler("OnPayOver", [](std::string_view productId) {
        StorePackage package = GameUtil::GetPackageOfProductId(productId);
        if (package == StorePackage::None)
            ZLog::ErrorFormat("AdSDKListener.OnPayOver failed, unknown product id {0}", productId);
        SDKInterface::OnPayOver(package);
    });
    AddMessageHandler("OnPlayVideo", [](std::string_view network) { SDKInterface::OnPlayVideo(network); });
    AddMessageHandler("OnVideoAdCancel", [](std::string_view) { SDKInterface::OnVideoAdCancel(); });
    AddMessageHandler("OnPlayVideoOver", [](std::string_view) { SDKInterface::OnPlayVideoOver(); });
    AddMessageHandler("OnPlayInsertAd", [](std::string_view) { SDKInterface::OnPlayInsertAd(); });
    AddMessageHandler("OnGamePause", [](std::string_view) {});
    AddMessageHandler("OnGameResume", [](std::string_view) {});
    AddMessageHandler("OnGetIapJson", [](std::string_view json) { SDKInterface::OnGetIapJson(json); });
}
