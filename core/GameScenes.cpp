/*
 * Registers a builder for each scene; the "Start" builder creates the long-lived objects and then
 * launches the start-up.
 */
#include "core/GameScenes.h"

#include "board/SceneRoots.h"
#include "core/ProcessCtrl.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "platform/AdSDKListener.h"
#include "platform/SelfAdSDK.h"
#include "ui/UIViewRoot.h"

void GameScenes::Register() {
    eng::SceneManager::RegisterBuilder("Start", [](eng::Scene&) { BuildStart(); });
    eng::SceneManager::RegisterBuilder("Main", [](eng::Scene&) {});
    eng::SceneManager::RegisterBuilder("Game", [](eng::Scene&) { SceneRoots::CreateOrigin(); });
}

void GameScenes::BuildStart() {
    // Read before the object is made, because Instance alone could not tell a first pass from a
    // later one at the end.
    const bool firstBoot = !ProcessCtrl::Instance;
    if (firstBoot) eng::Node::Create("ProcessCtrl")->AddComponent<ProcessCtrl>();
    UIViewRoot::CreateSceneObject();
    // The native messages' receiver, and the ad wrapper, which starts the ad SDK.
    AdSDKListener::CreateSceneObject();
    SelfAdSDK::CreateSceneObject();
    // Comes last so that the UI root and platform objects are created first.
    if (firstBoot && ProcessCtrl::Instance) ProcessCtrl::Instance->StartUp();
}
