/*
 * Process entry that defers everything to RunGame, so the exit status is 0, 1 or 2.
 */
#include "app/GameLaunch.h"

int main(int argc, char** argv) { return RunGame(argc, argv); }
