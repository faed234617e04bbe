#pragma once

// Boots the game as RunGame does (settings, stand-ins, renderer, the start scene) and returns
// before the first frame; build/simulate steps the frames itself.
void BootGame(int argc, char** argv);
// Settles the options that stop the game before it boots: --help prints the options (0); a
// --PrefsFile or --settings that is empty or names a folder is refused with a message (2).
// -1 when the game may start.
int CheckLaunchArgs(int argc, char** argv);
// Runs the game with command-line arguments; returns the process exit code.
int RunGame(int argc, char** argv);
