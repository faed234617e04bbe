#pragma once

// Stands in for the level start sequence until it exists: lays the created match's board out
// for its mode at once (no intro scroll), starts the clocks and puts the match into Play. The
// game's --level N and the match tests use it; nothing else should.
//
//   MatchLogic::Instance().CreateMatchOfLevel(3, 3, {});
//   PlayWithoutStartSequence();
void PlayWithoutStartSequence();
