#pragma once

#include <string>

class GameObjectProperties;
class LocationBoard;

// Running a reaction: its action lists are sent as game events (Send), list after list in a fixed
// order, each record as stored; every send has reached all its receivers before the next one
// starts, so a receiver of an earlier list (a level opening a container) has acted before a later
// list (a dialog) goes out. Delays travel with the records to their receivers. Main thread.

// The level's executor, for the level reactions, photo reactions and dialog points of the level
// named levelName: SetState and SetDone (levelName written into their records first),
// SetDecapture, SetContainer, BeltPackItem, Dialog, SetPhoto, SetDiaryState, TaskList,
// SetHintState, SkipPoint, Destroy, Jump, the visual modes, the location exit and the award music
// (asked of location; nothing without one). Animation, PSys, Parallax, SetDeselect, SetSelect and
// SetPuzzleMode are not sent.
void RunLevelReaction(GameObjectProperties& reaction, const std::string& levelName, LocationBoard* location);

// The container popup's executor, for the Open and Close reactions of the container named
// containerName: SetState and SetDone (containerName written into their records first),
// SetContainer, Jump, BeltPackItem, Dialog, Parallax (as cut-scene requests), TaskList,
// SetHintState, SkipPoint, SetPuzzleMode, SetDecapture, SetDeselect, the visual modes and the
// location exit. SetPhoto, SetDiaryState, Destroy, Animation, PSys, SetSelect and the award music
// are not sent.
void RunContainerReaction(GameObjectProperties& reaction, const std::string& containerName);
