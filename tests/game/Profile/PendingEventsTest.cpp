/*
 * Checks that events waiting to be carried out survive a save. The first test fixes the exact keys
 * of several events and the values taken when a key is absent. The second runs each event type
 * through ExpectRoundTrip, once as constructed by default and once with values given. XML and dump
 * are compared separately, since a member can be in one and not in the other.
 */
#include "game/Profile/PendingEvents.h"

#include "RecordIo.h"

#include <gtest/gtest.h>

namespace {

// Each event record saves only its keys that differ from their defaults and loads back the same.
TEST(PendingEventsTest, DefaultsAreLeftOutAndRecordsRoundTrip)
{
    // The name is stored under container_name, and open is true by default, so only a closing
    // event writes the key.
    GameEvent_Container close;
    close.name = "box";
    close.open = false;
    EXPECT_EQ(RecordIo::Save(close), "<R container_name=\"box\" open=\"0\" />\n");
    GameEvent_Container open;
    open.name = "box";
    EXPECT_EQ(RecordIo::Save(open), "<R container_name=\"box\" />\n");

    GameEvent_JumpLevel jump;
    jump.level_name = "hall";
    EXPECT_EQ(RecordIo::Save(jump), "<R level_name=\"hall\" />\n");
    jump.location_name = "forest";
    jump.side = 2;
    jump.open = true;
    jump.play_jump_sound = false;
    jump.delay = 1.5f;
    jump.jump_effect_type = 3;
    jump.jump_effect_subtype = 4;
    jump.jump_effect_time = 0.25f;
    jump.jump_effect_pos_x = 10;
    jump.jump_effect_pos_y = 20;
    EXPECT_EQ(RecordIo::Save(jump),
        "<R level_name=\"hall\" location_name=\"forest\" side=\"2\" open=\"1\" play_jump_sound=\"0\" "
        "delay=\"1.5\" jump_effect_type=\"3\" jump_effect_subtype=\"4\" jump_effect_time=\"0.25\" "
        "jump_effect_pos_x=\"10\" jump_effect_pos_y=\"20\" />\n");
    const GameEvent_JumpLevel jumpBack = RecordIo::RoundTrip(jump);
    EXPECT_EQ(RecordIo::Save(jumpBack), RecordIo::Save(jump));
    EXPECT_EQ(RecordIo::Dump(jumpBack), RecordIo::Dump(jump));

    // A new event already has the action born, but action="1" is still written. The default of the
    // member and the value assumed for an absent key are therefore different, and leaving the key
    // out would lose the action.
    GameEvent_BeltPack born;
    born.id = "key";
    EXPECT_EQ(RecordIo::Save(born), "<R id=\"key\" action=\"1\" />\n");
    born.x = 100.5f;
    born.y = 200;
    born.bp_number = 2;
    const GameEvent_BeltPack bornBack = RecordIo::RoundTrip(born);
    EXPECT_EQ(bornBack.x, 100.5f);
    EXPECT_EQ(bornBack.y, 200.0f);
    EXPECT_EQ(bornBack.bp_number, 2); // the pack is kept across a reload
    EXPECT_EQ(bornBack.action, GameEvent_BeltPack::born);

    // The same split applies to play_rate: a new action has 1 and writes it, while a file without
    // the key loads as 0. Making the two defaults equal would change what such files mean.
    AnimationAction action;
    action.id = "wave";
    EXPECT_EQ(RecordIo::Save(action), "<R id=\"wave\" play_rate=\"1\" />\n");
    const AnimationAction onlyId = RecordIo::Load<AnimationAction>("<R id=\"wave\"/>");
    EXPECT_EQ(onlyId.play_rate, 0.0f);
    EXPECT_EQ(onlyId.time, -1.0f);
    EXPECT_EQ(onlyId.state, "stop");

    // The path and hide come back as set, but mGetTheMessage was false and returns as true, so its
    // value is not carried by the file.
    GameEvent_Dialog dialog;
    dialog.path = "Dialogs/a.xml";
    dialog.hide = true;
    dialog.mGetTheMessage = false;
    const GameEvent_Dialog dialogBack = RecordIo::RoundTrip(dialog);
    EXPECT_EQ(dialogBack.path, dialog.path);
    EXPECT_TRUE(dialogBack.hide);
    EXPECT_TRUE(dialogBack.mGetTheMessage);
}

// Every record's field list gives the same XML and dump after a round trip, for records at their
// defaults and with every key set.
template <class Record> void ExpectRoundTrip(const Record& record)
{
    // The record is loaded from the very text that is compared afterwards. The dump check then
    // compares the loaded record with the one passed in, which catches a member that is in the
    // dump but was not written to the XML.
    const std::string xml = RecordIo::Save(record);
    const Record back = RecordIo::Load<Record>(xml);
    EXPECT_EQ(RecordIo::Save(back), xml);
    EXPECT_EQ(RecordIo::Dump(back), RecordIo::Dump(record)) << xml;
}

TEST(PendingEventsTest, EveryRecordRoundTripsThroughXmlAndDump)
{
    // Both forms are needed: the default one shows that absent keys restore the same values, and
    // the filled one that written keys are read back into the right members.
    ExpectRoundTrip(GameEvent_Dialog());
    ExpectRoundTrip(GameEvent_Dialog("p", 2, true, true));
    ExpectRoundTrip(GameEvent_TaskList());
    ExpectRoundTrip(GameEvent_TaskList { 3, "t1" });
    ExpectRoundTrip(GameEvent_BeltPack());
    // The numbers differ from one another, so two members exchanged on the way would show in the
    // comparison.
    ExpectRoundTrip(GameEvent_BeltPack { GameEvent_BeltPack::group_hide, 1, "i", "g", 0.5f, 2, 3, 4 });
    ExpectRoundTrip(GameEvent_SetSelected());
    ExpectRoundTrip(GameEvent_SetSelected { "o", 1 });
    ExpectRoundTrip(GameEvent_VisualMode());
    ExpectRoundTrip(GameEvent_VisualMode { "m.Orb", GameEvent_VisualMode::set_animation, 1200, "idle" });
    ExpectRoundTrip(GameEvent_SkipPoint());
    ExpectRoundTrip(GameEvent_SkipPoint { "l", 2 });
    ExpectRoundTrip(GameEvent_ChangeState());
    ExpectRoundTrip(GameEvent_ChangeState { "o", "lvl", "open", -1, 0.5f });
    ExpectRoundTrip(AnimationAction());
    ExpectRoundTrip(AnimationAction { "a", 1, true, 2, false, 0.5f, "play" });
    ExpectRoundTrip(ObjectEventInfo());
    ExpectRoundTrip(ObjectEventInfo { "o", "lvl", 3 });
}

} // namespace
