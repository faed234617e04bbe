#pragma once

// The game's engine scenes, built by code. "Start" holds the boot object, the UI root and the
// platform's scene objects, all surviving every later scene; "Game" holds the board's roots
// and camera under "GameOrigin"; "Main" holds nothing of its own, the home screen being a
// view of the UI root.
//
//   GameScenes::Register();     // once, before the first switch
//   GameScenes::BuildStart();   // the first scene, then the start-up runs
class GameScenes {
public:
    static void Register();
    // Makes the surviving objects that are missing; the first time the boot object is made,
    // its start-up runs.
    static void BuildStart();
};
