#pragma once
#include <string>

// Where the game stands, as one line of key=value fields for scripts that drive the real
// window (tools/windowcheck):
//   state frame=640 scene=Game screen=Match window=450x800 level=1 match=Play ready=1 moves=31 score=120
// RunGame prints it on stdout when the game ends and, while it runs, at the end of the frame
// after each SIGUSR1. Fields are only ever added, at the end, so scripts that read the
// existing ones keep working.
std::string StateLine();
void PrintStateLine();
// Answers SIGUSR1 with PrintStateLine() at the end of the next frame.
void InstallStateLineRequests();
