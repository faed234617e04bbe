#pragma once
#include "board/SceneRoots.h"
#include "core/ProcessCtrl.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"

namespace benchscene {
// A fresh "Game" scene with the boot object and the board's roots, as a level runs in.
inline void FreshGameScene() {
    eng::App::Get().Reset();
    eng::SceneManager::ResetAll("Game");
    eng::RunResetHooks();
    eng::InstallCoreSystems();
    eng::Node::Create("ProcessCtrl")->AddComponent<ProcessCtrl>();
    SceneRoots::CreateOrigin();
}
}  // namespace benchscene
