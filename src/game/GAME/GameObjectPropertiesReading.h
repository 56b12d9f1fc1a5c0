#pragma once

#include "game/GAME/GameObjectProperties.h"
#include "velk/framework/resources/XmlParser.h"

#include <string>

// What the action readers of GameObjectProperties share: the element being read and its scope.
struct GameObjectProperties::Reading {
    const Fw::XMLElement& element;
    const std::string& ownerName;
    const std::string& levelName;
    const std::string& levelDir;

    // The attribute's text; empty when the element has no such attribute.
    const std::string& Get(const std::string& name) const { return element.GetAttribute(name); }
    bool Has(const std::string& name) const { return element.mAttributes.count(name) != 0; }
    // The float of a strict decimal text, or fallback for an empty or unreadable text; an unreadable
    // one is reported with the level's object file.
    float Float(const std::string& name, float fallback) const;
    // The strict integer of the text; 0 for an empty or unreadable text.
    int Int(const std::string& name) const;
    // The content error ownerName + message.
    void Report(const std::string& message) const;
};
