/*
 * Builds queued events and moves them through an archive. Each Serialize is a straight list of
 * keys with defaults that serves saving and loading alike; the dialog event also resets a flag
 * that is not saved. The events know nothing of their queues: the location, level and object
 * records hold the lists and transfer them. A key's name and default are part of the save format,
 * so changing either alters how existing saves are read.
 */
#include "game/Profile/PendingEvents.h"

#include "velk/_tesk/archive/FieldList.h"

#include <utility>

// dialogPath is taken by value and moved into path, so it must not be read again after the
// initialiser list.
GameEvent_Dialog::GameEvent_Dialog(std::string dialogPath, float delaySeconds, bool hideIt, bool dontSkip)
    : delay(delaySeconds)
    , path(std::move(dialogPath))
    , hide(hideIt)
    , dont_skip(dontSkip)
    , mGetTheMessage(true)
{
}

bool GameEvent_Dialog::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("path", path, "");
    archive.SerializeKey("delay", delay, 0.0f);
    VFS::SerializeKeyBool(archive, "hide", hide, false);
    VFS::SerializeKeyBool(archive, "dont_skip", dont_skip, false);
    // The flag has no key, so a reused record would otherwise keep its old value through a load.
    // Saving leaves it untouched.
    if (archive.IsLoading()) {
        mGetTheMessage = true;
    }
    return true;
}

// Members without a parameter, such as location_name, side and the effect's subtype, keep their
// in-class defaults; a jump to another location needs location_name set afterwards.
GameEvent_JumpLevel::GameEvent_JumpLevel(
    std::string levelName, bool openIt, std::int32_t effectType, float effectTime, float delaySeconds)
    : level_name(std::move(levelName))
    , open(openIt)
    , delay(delaySeconds)
    , jump_effect_type(effectType)
    , jump_effect_time(effectTime)
{
}

bool GameEvent_JumpLevel::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("level_name", level_name, "");
    archive.SerializeKey("location_name", location_name, "");
    archive.SerializeKey("side", side, 0);
    VFS::SerializeKeyBool(archive, "open", open, false);
    // Defaults to true, so only a jump without the sound writes the attribute.
    VFS::SerializeKeyBool(archive, "play_jump_sound", play_jump_sound, true);
    archive.SerializeKey("delay", delay, 0.0f);
    archive.SerializeKey("jump_effect_type", jump_effect_type, 0);
    archive.SerializeKey("jump_effect_subtype", jump_effect_subtype, 0);
    // With -1 as the default, an effect time of 0 is still written and stays distinct from no time
    // given.
    archive.SerializeKey("jump_effect_time", jump_effect_time, -1.0f);
    archive.SerializeKey("jump_effect_pos_x", jump_effect_pos_x, 0);
    archive.SerializeKey("jump_effect_pos_y", jump_effect_pos_y, 0);
    return true;
}

bool GameEvent_TaskList::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("task", task, "");
    archive.SerializeKey("delay", delay, 0.0f);
    return true;
}

bool GameEvent_BeltPack::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("id", id, "");
    // The default 0 is none of the Action values, so every one of them is written, including born,
    // which is 1 and the member's initial value.
    archive.SerializeKey("action", action, 0);
    // 512 and 384 repeat the initial values of x and y, so an event that never set a position
    // writes neither coordinate. Keep both places equal.
    archive.SerializeKey("x", x, 512.0f);
    archive.SerializeKey("y", y, 384.0f);
    archive.SerializeKey("delay", delay, 0.0f);
    archive.SerializeKey("string_value", string_value, "");
    archive.SerializeKey("float_value", float_value, 0.0f);
    archive.SerializeKey("bp_number", bp_number, 0);
    return true;
}

bool GameEvent_SetSelected::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("obj_name", obj_name, "");
    archive.SerializeKey("delay", delay, 0.0f);
    return true;
}

bool GameEvent_VisualMode::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("name", name, "");
    // As with belt-pack actions, 0 is no Command value, so set_flags (1) and set_animation (4)
    // both appear in the save.
    archive.SerializeKey("command", command, 0);
    archive.SerializeKey("int_param", int_param, 0);
    archive.SerializeKey("str_param", str_param, "");
    return true;
}

bool GameEvent_SkipPoint::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("level_name", level_name, "");
    archive.SerializeKey("delay", delay, 0.0f);
    return true;
}

bool GameEvent_Container::Serialize(VFS::IOArchive& archive)
{
    // The key differs from the member's name; renaming it to match would lose the name in existing
    // saves.
    archive.SerializeKey("container_name", name, "");
    // The default is true here but false for the "open" of a level jump: a container event writes
    // the attribute when it closes, a jump when it opens a popup.
    VFS::SerializeKeyBool(archive, "open", open, true);
    archive.SerializeKey("delay", delay, 0.0f);
    return true;
}

bool GameEvent_ChangeState::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("obj_name", obj_name, "");
    archive.SerializeKey("generator_name", generator_name, "");
    archive.SerializeKey("state_name", state_name, "");
    archive.SerializeKey("offset", offset, 0);
    archive.SerializeKey("delay", delay, 0.0f);
    return true;
}

bool AnimationAction::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("id", id, "");
    VFS::SerializeKeyBool(archive, "play_rate_changed", play_rate_changed, false);
    archive.SerializeKey("play_rate", play_rate, 0.0f);
    // Leaving out -1 keeps "no time given" apart from a time of 0, which is written. time_given
    // itself has no key, so after a load only time carries this distinction.
    archive.SerializeKey("time", time, -1.0f);
    archive.SerializeKey("state", state, "stop");
    archive.SerializeKey("delay", delay, 0.0f);
    return true;
}

bool ObjectEventInfo::Serialize(VFS::IOArchive& archive)
{
    archive.SerializeKey("obj_name", obj_name, "");
    archive.SerializeKey("generator_name", generator_name, "");
    // A delay of 0 is left out, so an event that is already due saves only its names.
    archive.SerializeKey("delay", delay, 0.0f);
    return true;
}
