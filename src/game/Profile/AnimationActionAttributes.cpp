/*
 * Fills an AnimationAction from a map of attribute texts, where an absent attribute reads as an
 * empty string; only a missing or empty id makes the reading fail.
 */
#include "game/App/GameErrors.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/PendingEvents.h"

namespace {

const std::string& AttributeOf(const std::map<std::string, std::string>& attributes, const char* name)
{
    // Static, so that the returned reference stays valid after the call.
    static const std::string kNone;
    const auto found = attributes.find(name);
    return found == attributes.end() ? kNone : found->second;
}

} // namespace

bool AnimationAction::ReadAttributes(const std::map<std::string, std::string>& attributes)
{
    id = AttributeOf(attributes, "id");
    if (id.empty()) {
        GameErrors::ReportError(": Animation -> can't find attribute 'id'", false);
        return false;
    }
    TryStringToFloat(AttributeOf(attributes, "delay"), delay);
    play_rate_changed = TryStringToFloat(AttributeOf(attributes, "play_rate"), play_rate);
    time_given = TryStringToFloat(AttributeOf(attributes, "time"), time);
    state = AttributeOf(attributes, "state");
    // Another state is reported but kept, and the action still counts as read.
    if (state != "play" && state != "stop")
        GameErrors::ReportError(": Animation -> you have to fill attribute 'state' (play or stop)", false);
    return true;
}
