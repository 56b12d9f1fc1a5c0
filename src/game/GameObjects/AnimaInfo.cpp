#include "game/GameObjects/AnimaInfo.h"

#include "game/Misc/GameHelpers.h"
#include "velk/framework/resources/XmlParser.h"

void AnimaInfo::ReadAttributes(const Fw::XMLElement& element, const std::string& levelDir)
{
    name = element.GetAttribute("name");
    path = element.GetAttribute("path");
    directory = levelDir;
    parent = element.GetAttribute("parent");
    float pos[2] = { x, y };
    ParseFloatList(element.GetAttribute("pos"), pos, 2);
    x = pos[0];
    y = pos[1];
}

GameAnimaInfo::GameAnimaInfo(const Fw::XMLElement& element)
    : id(element.GetAttribute("id"))
    , path(element.GetAttribute("path"))
    , obj(element.GetAttribute("obj"))
    , activate(element.GetAttribute("activate") == "true")
    , dont_save(element.GetAttribute("dont_save") == "true")
    , auto_play(element.GetAttribute("auto_play") == "true")
    , auto_drop(element.GetAttribute("auto_drop") == "true")
{
    TryStringToFloat(element.GetAttribute("play_rate"), play_rate);
}
