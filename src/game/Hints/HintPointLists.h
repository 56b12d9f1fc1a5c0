#pragma once

#include "game/Hints/HintPoint.h"

// Updates the kept candidates from a fresh search: kept points no longer offered are dropped
// (their places taken by the last survivors), a kept point offered again is replaced in place
// by the fresh one, and other fresh points go before the first kept point of lower or equal
// kind. Names are compared exactly.
void MergeHintPoints(const HintPointDeque& fresh, HintPointDeque& kept);

// Keeps only the points of the highest priority, in their order. The highest priority is never
// taken below 0, so a list of only negative priorities ends up empty.
void FilterHintPointsByPriority(HintPointDeque& points);
