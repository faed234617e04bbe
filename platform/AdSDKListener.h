#pragma once
#include "engine/core/NativeMessages.h"

// The receiver of the native layer's messages, on the surviving scene object named by
// AndroidBridge::ReceiverObjectName(). It keeps no state: each message goes straight to
// SDKInterface.
//
//   "OnPayOver"        product id      -> SDKInterface::OnPayOver (an unknown id: None, logged)
//   "OnPlayVideo"      network name    -> SDKInterface::OnPlayVideo
//   "OnVideoAdCancel"  (not read)      -> SDKInterface::OnVideoAdCancel
//   "OnPlayVideoOver"  (not read)      -> SDKInterface::OnPlayVideoOver
//   "OnPlayInsertAd"   (not read)      -> SDKInterface::OnPlayInsertAd
//   "OnGamePause", "OnGameResume"      -> nothing
//   "OnGetIapJson"     price JSON      -> SDKInterface::OnGetIapJson
class AdSDKListener : public eng::NativeMessageReceiver {
public:
    // The surviving receiver object; the existing one when there is one.
    static AdSDKListener* CreateSceneObject();

protected:
    void OnAttach() override;
};
