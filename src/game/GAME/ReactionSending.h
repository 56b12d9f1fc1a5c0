#pragma once

#include "game/GAME/GameEvents.h"
#include "game/GAME/GameObjectProperties.h"

#include <string>

// The sending steps that the reaction executors share. Each record is sent on its own (Send), so
// it has reached all its receivers before the next one goes out.

template <class List> void SendEach(const List& records)
{
    for (const auto& record : records) {
        Send(record);
    }
}

// Sends every name of names wrapped in a record of type E.
template <class E, class Names> void SendNames(const Names& names)
{
    for (const std::string& name : names) {
        Send(E { name });
    }
}

// The SetState and SetDone records carry their sender's name. It is written into the stored records
// for good: a later run writes the same name again.
template <class List> void SendFrom(List& records, const std::string& sender)
{
    for (auto& record : records) {
        record.generator_name = sender;
        Send(record);
    }
}

// The reaction's LocationExit, when it has one.
inline void SendLocationExit(const GameObjectProperties& reaction)
{
    if (reaction.mLocationExitPresent) {
        Send(reaction.mLocationExit);
    }
}
