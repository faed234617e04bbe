#pragma once

// For tests: puts a created match into Play at once instead of after the start routine's
// frames: lays the board out for its mode (no intro scroll), starts the clocks and sets Play;
// the start routine ends at its next step. Nothing in the game should use it.
//
//   MatchLogic::Instance().CreateMatchOfLevel(3, 3, {});
//   PlayWithoutStartSequence();
void PlayWithoutStartSequence();
