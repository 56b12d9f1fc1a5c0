/*
 * Copies the attributes of scene elements into placement records, starting each group of numbers
 * from the record's present values.
 */
#include "game/GAME/LevelSceneInfos.h"

#include "game/Misc/GameHelpers.h"
#include "velk/framework/resources/XmlParser.h"

void ReadPSystemAttributes(const Fw::XMLElement& element, PSystemInfo& system)
{
    system.id = element.GetAttribute("id");
    system.name = element.GetAttribute("name");
    system.parent = element.GetAttribute("parent");
    system.path = element.GetAttribute("path");
    // Seeded with the present rectangle, so that numbers which the parser does not write keep
    // their values.
    int rect[4] = { system.x, system.y, system.w, system.h };
    ParseIntList(element.GetAttribute("rect"), rect, 4);
    system.x = rect[0];
    system.y = rect[1];
    system.w = rect[2];
    system.h = rect[3];
    TryStringToFloat(element.GetAttribute("z"), system.z);
    system.switchable = element.mAttributes.count("switchable") != 0;
}

void SGxObjectInfo::ReadAttributes(const Fw::XMLElement& element)
{
    name = element.GetAttribute("name");
    path = element.GetAttribute("path");
    parent = element.GetAttribute("parent");
    // Seeded in the same way: a pos that gives fewer than three numbers need not disturb the rest.
    float pos[3] = { x, y, z };
    ParseFloatList(element.GetAttribute("pos"), pos, 3);
    x = pos[0];
    y = pos[1];
    z = pos[2];
}
