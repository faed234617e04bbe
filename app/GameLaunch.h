#pragma once

// Boots the game as RunGame does (settings, stand-ins, renderer, the start scene) and returns
// before the first frame; build/simulate steps the frames itself.
void BootGame(int argc, char** argv);
// Runs the game with command-line arguments; returns the process exit code.
int RunGame(int argc, char** argv);
