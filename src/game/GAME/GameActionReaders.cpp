// The readers of the action elements with more than a few attributes: Jump and JumpPopup,
// BeltPackItem, Animation, SetVisualMode and SetOrbMode, Sound and LocationExit.
#include "game/App/GameErrors.h"
#include "game/GAME/GameObjectProperties.h"
#include "game/GAME/GameObjectPropertiesReading.h"
#include "game/Misc/GameHelpers.h"
#include "velk/core/Debug.h"

#include <cmath>
#include <cstdint>

namespace {

// A debug report of a Sound attribute: a trace line with the text, then the report box.
void ReportSound(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text;
    Debug::MsgBox("DBG_MSGBOX", "", false);
}

// Reads a float attribute of a Sound into value when its text is not empty; an unreadable text is
// reported with text and leaves value.
void ReadSoundFloat(const std::string& attribute, float& value, const std::string& text)
{
    // An empty text counts as not given and is passed over silently, so the default in value
    // stands.
    if (!attribute.empty() && !TryStringToFloat(attribute, value)) {
        ReportSound(text);
    }
}

std::int32_t ThousandthsOf(float value)
{
    return static_cast<std::int32_t>(std::trunc(value * 1000.0f));
}

} // namespace

// Fills the part that Jump and JumpPopup have in common. Without a level name it reports the error
// and returns early, which leaves the effect and sound fields at their defaults; both callers
// still store the record.
void GameObjectProperties::ReadJumpAttributes(const Reading& in, GameEvent_JumpLevel& jump)
{
    jump.level_name = in.Get("level_name");
    jump.location_name = in.Get("location_name");
    jump.delay = in.Float("delay", 0.0f);
    jump.side = in.Int("side");
    if (jump.level_name.empty()) {
        GameErrors::ReportError(
            "Jump or JumpPopup: " + in.ownerName + ". Can't find attribute 'level_name'", false);
        return;
    }
    // The default effect time is replaced just when the attribute is present; -1 is the fallback
    // for one that is present but gives no number.
    if (in.Has("effect_time")) {
        jump.jump_effect_time = in.Float("effect_time", -1.0f);
    }
    if (in.Get("effect_type") == "screen_with_add") {
        jump.jump_effect_type = 1;
    }
    // Seeded with the current position, so a coordinate that the list does not supply keeps its
    // default.
    int position[2] = { jump.jump_effect_pos_x, jump.jump_effect_pos_y };
    ParseIntList(in.Get("effect_pos"), position, 2);
    jump.jump_effect_pos_x = position[0];
    jump.jump_effect_pos_y = position[1];
    const std::string& modify = in.Get("effect_modify_type");
    // ModifyB gives 1 and ModifyC gives 2; any other text, or none, gives 0 without a report.
    jump.jump_effect_subtype = modify == "ModifyB" ? 1 : modify == "ModifyC" ? 2 : 0;
    // The sound is on unless the text is exactly "false", so a missing attribute leaves it on.
    jump.play_jump_sound = in.Get("play_jump_sound") != "false";
}

void GameObjectProperties::ReadJump(const Reading& in)
{
    GameEvent_JumpLevel jump;
    ReadJumpAttributes(in, jump);
    mJumps.push_back(std::move(jump));
}

void GameObjectProperties::ReadJumpPopup(const Reading& in)
{
    GameEvent_JumpLevel jump;
    ReadJumpAttributes(in, jump);
    const std::string& action = in.Get("do");
    // Any text but "open" leaves the flag false. A wrong one is reported, yet the record is still
    // stored and then acts like "close".
    jump.open = action == "open";
    if (action != "open" && action != "close") {
        in.Report(": JumpPopup -> attribute 'do' is wrong or empty");
    }
    mJumps.push_back(std::move(jump));
}

// Stores one record per element, even after a report: with no id or an unknown 'do', the action
// keeps its default. string_value and float_value depend on the action: an animation uses them for
// its name and play rate, a group action puts the group's id in string_value.
void GameObjectProperties::ReadBeltPackItem(const Reading& in)
{
    GameEvent_BeltPack item;
    // The file counts belt packs from 1.
    item.bp_number = in.Int("beltpack_number") - 1;
    item.id = in.Get("id");
    item.delay = in.Float("delay", 0.0f);
    if (item.id.empty()) {
        in.Report(": BeltPackItem -> can't find attribute 'id'");
    } else {
        const std::string& action = in.Get("do");
        if (action == "born") {
            item.action = GameEvent_BeltPack::born;
        } else if (action == "die") {
            item.action = GameEvent_BeltPack::die;
        } else if (action == "animation") {
            item.action = GameEvent_BeltPack::animation;
            item.string_value = in.Get("anima_name");
            item.float_value = in.Float("play_rate", 0.0f);
        } else if (action == "group_show" || action == "group_hide") {
            item.action
                = action == "group_show" ? GameEvent_BeltPack::group_show : GameEvent_BeltPack::group_hide;
            item.string_value = in.Get("group_id");
        } else {
            in.Report(": BeltPackItem -> attribute 'do' is wrong");
        }
    }
    // Starts from the record's own defaults, so a missing 'pos' changes nothing and is not
    // reported. A single number is reported, although x has already taken it.
    float position[2] = { item.x, item.y };
    const int count = ParseFloatList(in.Get("pos"), position, 2);
    item.x = position[0];
    item.y = position[1];
    if (count == 1) {
        in.Report(": BeltPackItem -> pos is wrong");
    }
    mBeltPackItems.push_back(std::move(item));
}

void GameObjectProperties::ReadAnimation(const Reading& in)
{
    AnimationAction action;
    action.id = in.Get("id");
    action.delay = in.Float("delay", 0.0f);
    if (action.id.empty()) {
        in.Report(": Animation -> can't find attribute 'id'");
    } else {
        // Each flag records whether its text could be read as a number, which lets a later step
        // tell a given value from the default. A wrong state is reported but stays in the stored
        // action.
        action.play_rate_changed = TryStringToFloat(in.Get("play_rate"), action.play_rate);
        action.time_given = TryStringToFloat(in.Get("time"), action.time);
        action.state = in.Get("state");
        if (action.state != "play" && action.state != "stop") {
            in.Report(": Animation -> you have to fill attribute 'state' (play or stop)");
        }
    }
    mAnimations.push_back(std::move(action));
}

// Packs four kinds of command into one number, one text and one integer, so the meaning of
// int_param depends on command: a play rate in thousandths for 2, show or hide for 3, a depth in
// thousandths for 4 and a sum of flags for 1. Any command text not named here, including none, is
// read as the flag form.
void GameObjectProperties::ReadVisualModeAttributes(const Reading& in, GameEvent_VisualMode& mode)
{
    mode.name = in.Get("name");
    const std::string& command = in.Get("command");
    if (command == "animation") {
        mode.command = 2;
        mode.str_param = in.Get("anima_name");
        // Without a readable play rate the animation plays at its normal rate.
        mode.int_param = ThousandthsOf(in.Float("play_rate", 1.0f));
    } else if (command == "group_show" || command == "group_hide") {
        mode.command = 3;
        mode.str_param = in.Get("group_name");
        mode.int_param = command == "group_show" ? 1 : 0;
    } else if (command == "change_image") {
        mode.command = 4;
        mode.str_param = in.Get("img_front");
        float frontZ = 0;
        // An unreadable depth gives -100000, the same number that a front_z of -100 would give.
        mode.int_param = TryStringToFloat(in.Get("front_z"), frontZ) ? ThousandthsOf(frontZ) : -100000;
    } else {
        const bool show = in.Get("show") == "true";
        // Follows 'show' unless show_linza is given, so the lens can be set apart from the rest.
        const bool lens = in.Has("show_linza") ? in.Get("show_linza") == "true" : show;
        // Each setting adds its own bit: lens 1, show 2, front image 4. With show and the front
        // image on and no show_linza, the sum is 7; turning the flashlight on adds 8 and makes it
        // 15.
        std::int32_t flags = (show ? 2 : 0) | (in.Get("show_front_image") == "true" ? 4 : 0) | (lens ? 1 : 0);
        const std::string& flashLight = in.Get("flashlight_state");
        if (flashLight == "turn_on") {
            flags += 8;
        } else if (flashLight == "turn_off") {
            flags += 17;
        }
        mode.command = 1;
        mode.int_param = flags;
    }
}

void GameObjectProperties::ReadVisualMode(const Reading& in)
{
    GameEvent_VisualMode mode;
    ReadVisualModeAttributes(in, mode);
    mVisualModes.push_back(std::move(mode));
}

void GameObjectProperties::ReadOrbMode(const Reading& in)
{
    GameEvent_VisualMode mode;
    ReadVisualModeAttributes(in, mode);
    // The orb is addressed by a name derived from its owner's: "lamp" becomes "lamp.Orb".
    // Everything else is read as for SetVisualMode, and both kinds share one list in file order.
    mode.name += ".Orb";
    mVisualModes.push_back(std::move(mode));
}

// Reads every attribute before looking at the path, so mistakes are reported even for a sound that
// is then dropped. Out-of-range pan and volume values are reported but kept as written.
void GameObjectProperties::ReadSound(const Reading& in)
{
    ObjectSoundInfo sound(in.Get("path"));
    // The attribute's presence is what counts; its text is not looked at.
    sound.looped = in.Has("looped");
    if (in.Get("state") == "stop") {
        sound.state = 0;
    }
    ReadSoundFloat(in.Get("pan_coeff"), sound.pan_coeff, "gameobjects.xml -> Sound: pan_coeff");
    ReadSoundFloat(in.Get("delay"), sound.time_delay, "gameobjects.xml -> Sound: delay");
    ReadSoundFloat(in.Get("fade_in"), sound.fade_in, "gameobjects.xml -> Sound: fade_in");
    ReadSoundFloat(in.Get("fade_out"), sound.fade_out, "gameobjects.xml -> Sound: fade_out");

    const std::string prefix = "gameobjects.xml " + in.ownerName + " Sound: ";
    if (const std::string& text = in.Get("pan"); !text.empty()) {
        // Seeded with the defaults, so a single number replaces min and leaves max alone. The
        // range test looks at the second value just when it was read: -0.5 alone passes, while
        // -0.5 with 1.5 is reported.
        float range[2] = { sound.pan.min, sound.pan.max };
        const int count = ParseFloatList(text, range, 2);
        if (count == 0) {
            ReportSound("gameobjects.xml -> " + in.ownerName + " Sound: pan");
        } else {
            sound.pan.min = range[0];
            sound.pan.max = range[1];
            if (std::fabs(range[0]) > 1.0f || (count == 2 && std::fabs(range[1]) > 1.0f)) {
                ReportSound(prefix + "pan (-1,1)");
            }
        }
    }
    if (const std::string& text = in.Get("volume"); !text.empty()) {
        float range[2] = { sound.volume.min, sound.volume.max };
        const int count = ParseFloatList(text, range, 2);
        if (count == 0) {
            ReportSound(prefix + "volume");
        } else {
            sound.volume.min = range[0];
            sound.volume.max = range[1];
            // Volume runs from 0 to 1, both ends allowed, where pan also accepts negative values
            // down to -1.
            const auto outside = [](float v) { return v < 0.0f || v > 1.0f; };
            if (outside(range[0]) || (count == 2 && outside(range[1]))) {
                ReportSound(prefix + "volume (0,1)");
            }
        }
    }
    if (const std::string& text = in.Get("pitch"); !text.empty()) {
        // Pitch does not start from the sound's defaults: a single number becomes min, with max at
        // -1 and pitch_rand false. Two numbers make a range and set pitch_rand.
        float range[2] = { 0.0f, -1.0f };
        const int count = ParseFloatList(text, range, 2);
        sound.pitch_rand = count == 2;
        sound.pitch.min = range[0];
        sound.pitch.max = range[1];
        if (count == 0) {
            ReportSound(prefix + "pitch");
        }
    }
    if (!sound.path.empty()) {
        // Must come after the ranges above are read, since the values are drawn from them, and
        // before the move, which empties the local sound.
        sound.PickRandomValues(true);
        mSounds.push_back(std::move(sound));
    }
}

void GameObjectProperties::ReadLocationExit(const Reading& in)
{
    mLocationExitPresent = true;
    // The current value serves as the fallback, so an element without a delay keeps the one
    // already there.
    mLocationExit.delay = in.Float("delay", mLocationExit.delay);
    const std::string& wait = in.Get("wait_mouse_click");
    // Just the two exact words are accepted; with any other text, or none, the earlier setting
    // stands.
    if (wait == "true" || wait == "false") {
        mLocationExit.wait_mouse_click = wait == "true";
    }
    const std::string& showText = in.Get("show_text");
    if (showText == "true" || showText == "false") {
        mLocationExit.hide_text = showText == "false";
    } else {
        mLocationExit.hide_text = !mLocationExit.hide_text;
    }
}
