#pragma once

// The keeper's shelves, the study's hidden-object search, as a player takes it: the log says when
// the shelves and the study show and each find taken ("Find \"shelves.candle\" taken").
#include "GameOnDesktop.h"
#include "PlayRecord.h"

namespace PlayTest {

// From the study, the shelf clicked leads up to the keeper's shelves, where the list slides in
// and the task page names the search. Every find is clicked where it lies: a listed one strikes
// its line out and leaves the shelves; one the list kept waiting is clicked again once it has
// room. With the candle alone left, the hint's sparkles land on it, not on the way out. With all
// found, the lens half shows;
// taken, it goes into the pack's second slot, after the oil can; the way past the cabinet leads
// back to the study.
void SearchTheKeepersShelves(PlayRecord& play, const GameOnDesktop& game);

} // namespace PlayTest
