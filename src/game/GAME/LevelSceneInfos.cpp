#include "game/GAME/LevelSceneInfos.h"

#include "game/Misc/GameHelpers.h"
#include "velk/framework/resources/XmlParser.h"

void PSystemInfo::ReadAttributes(const Fw::XMLElement& element)
{
    id = element.GetAttribute("id");
    name = element.GetAttribute("name");
    parent = element.GetAttribute("parent");
    path = element.GetAttribute("path");
    int rect[4] = { x, y, w, h };
    ParseIntList(element.GetAttribute("rect"), rect, 4);
    x = rect[0];
    y = rect[1];
    w = rect[2];
    h = rect[3];
    TryStringToFloat(element.GetAttribute("z"), z);
    switchable = element.mAttributes.count("switchable") != 0;
}

void SGxObjectInfo::ReadAttributes(const Fw::XMLElement& element)
{
    name = element.GetAttribute("name");
    path = element.GetAttribute("path");
    parent = element.GetAttribute("parent");
    float pos[3] = { x, y, z };
    ParseFloatList(element.GetAttribute("pos"), pos, 3);
    x = pos[0];
    y = pos[1];
    z = pos[2];
}
