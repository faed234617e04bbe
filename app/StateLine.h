#pragma once
#include <string>

// Where the game stands, as one line of key=value fields for scripts that drive the real
// window (tools/windowcheck):
//   state frame=640 scene=Game screen=Match window=450x800 level=1 match=Play ready=1 moves=31 score=120
//         strip=-491 shown=9
// (strip: the home map's offset, 0 at its bottom and below 0 further up; shown: the level the
// map shows as current).
// RunGame prints it on stdout when the game ends and, while it runs, at the end of the frame
// after each SIGUSR1. Fields are only ever added, at the end, so scripts that read the
// existing ones keep working.
std::string StateLine();
void PrintStateLine();
// Answers SIGUSR1 with PrintStateLine() at the end of the next frame.
void InstallStateLineRequests();
