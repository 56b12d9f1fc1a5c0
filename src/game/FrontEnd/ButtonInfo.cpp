/*
 * Turns a button's text attributes into typed fields. Read looks each one up by name, and a
 * missing attribute reads as empty text instead of failing.
 */
#include "game/FrontEnd/ButtonInfo.h"

#include "game/Misc/GameHelpers.h"

namespace {

const std::string& ButtonAttribute(const std::map<std::string, std::string>& attributes, const char* name)
{
    // Static, so the reference returned for a missing name stays valid after the call.
    static const std::string kNone;
    const auto found = attributes.find(name);
    return found == attributes.end() ? kNone : found->second;
}

void ReadButtonColor(const std::string& text, Tesk::Color& color)
{
    // Starting from the present colour is what lets a short list keep the remaining defaults.
    int channels[4] = { color.r, color.g, color.b, color.a };
    ParseIntList(text, channels, 4);
    color = Tesk::Color(channels[0], channels[1], channels[2], channels[3]);
}

} // namespace

bool ButtonInfo::Read(const std::map<std::string, std::string>& attributes)
{
    id = ButtonAttribute(attributes, "id");
    text = ButtonAttribute(attributes, "text");
    textOri = StringToIntDefault(ButtonAttribute(attributes, "text_ori"), 0);
    int centre[4] = { 0, 0, 0, 0 };
    ParseIntList(ButtonAttribute(attributes, "rect"), centre, 4);
    // A "rect" of 400, 300, 101, 50 puts the corner at 350, 275, since 101 / -2 is -50.
    rect = Fw::TRect<int>(centre[0] + centre[2] / -2, centre[1] + centre[3] / -2, centre[2], centre[3]);
    ReadButtonColor(ButtonAttribute(attributes, "color"), color);
    ReadButtonColor(ButtonAttribute(attributes, "color2"), color2);
    font = ButtonAttribute(attributes, "font");
    font2 = ButtonAttribute(attributes, "font2");
    ParseFloatList(ButtonAttribute(attributes, "offset_pos"), offsetPos, 2);
    return true;
}
