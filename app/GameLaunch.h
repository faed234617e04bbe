#pragma once

// Runs the game with command-line arguments; returns the process exit code.
int RunGame(int argc, char** argv);
