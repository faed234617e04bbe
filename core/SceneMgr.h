#pragma once
#include <vector>

#include "core/SceneType.h"
#include "engine/core/Routine.h"
#include "ui/UIArgs.h"
#include "ui/UIId.h"

// Switches between the game's three scenes. A switch covers the screen with the loading view,
// closes every screen, stops the sounds, preloads the target's screens, loads the engine scene
// of the target's name on a later frame and opens its first screens: the home screen in Main,
// the match background, the HUD and a new match in Game. A switch asked while one runs is
// dropped without a word.
//
//   SceneMgr::SwitchScene(SceneType::Main);                                    // home
//   SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 12));             // level 12
//   SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 12, boosters, false, 12));
//   SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(true));                  // level editor
//
// Game arguments by position: 0 bool editor mode, 1 int level file (1), 2 vector<PreGameProp>
// boosters (none), 3 bool asked by the start-up routine (false), 4 int real level (the level).
// Main: 0 bool, the home screen opens the level popup by itself (false).
class SceneMgr {
public:
    static inline SceneType CurScene = SceneType::Start;
    static inline bool IsSwitching = false;

    static void SwitchScene(SceneType target, const UIArgs& args = {});

    // The screens loaded ahead of each scene, in load order.
    static const std::vector<UIId>& MainPreloadList();
    static const std::vector<UIId>& GamePreloadList();

    // The attribution event of a start n whole days after the first one; null on other days.
    static const char* RetentionEvent(int days);
    // The attribution event of reaching the first level t seconds after the application
    // started; null up to 5 s.
    static const char* LoadingTimeEvent(double seconds);

private:
    static eng::Routine _switchRoutine(SceneType target, UIArgs args);
    static void _preloadRoutine(SceneType target);
    static void _onFirstEnter();
    // False when a level was asked for and no match could be made of it.
    static bool _onSceneLoaded(SceneType target, const UIArgs& args, bool leftStart);
    // Builds kPrewarmCount pooled instances of each bubble burst once the level is made.
    static void _preloadGameEffects();
    static constexpr int kPrewarmCount = 10;
};
