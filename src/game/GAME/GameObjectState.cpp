/*
 * Fills state, applied-item and link records from the attributes of XML elements. A flag changes
 * only on an exact "true" or "false", so a record copied from a template keeps the template's
 * value wherever its own element is silent. A record whose name is empty is refused before its
 * flags or path are read.
 */
#include "game/GAME/GameObjectState.h"

#include "game/Misc/GameHelpers.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>

namespace {

void ReadFlag(const Fw::XMLElement& element, const char* name, bool& flag)
{
    ReadExactFlag(element.GetAttribute(name), flag);
}

} // namespace

void ReadExactFlag(const std::string& value, bool& flag)
{
    if (value == "true") {
        flag = true;
    } else if (value == "false") {
        flag = false;
    }
}

bool GameObjectState::ReadAttributes(const Fw::XMLElement& element)
{
    name = element.GetAttribute("name");
    if (name.empty()) {
        return false;
    }
    ReadFlags(element);
    return true;
}

void GameObjectState::ReadFlags(const Fw::XMLElement& element)
{
    ReadFlag(element, "incoming", incoming);
    ReadFlag(element, "right", right);
    ReadFlag(element, "enable", enable);
    ReadFlag(element, "visible", visible);
    ReadFlag(element, "enable_to_hint", enable_to_hint);
}

void GameObjectState::SetFlags(bool enableIt, bool visibleIt, bool incomingIt, bool rightIt)
{
    enable = enableIt;
    visible = visibleIt;
    incoming = incomingIt;
    right = rightIt;
}

bool AppliedObj::ReadAttributes(const Fw::XMLElement& element, const std::string& levelName)
{
    name = element.GetAttribute("name");
    if (name.empty()) {
        return false;
    }
    path = element.GetAttribute("path");
    // The fallback has to come before QualifyName below, or an item without a path would look for
    // its picture under the qualified name.
    if (path.empty()) {
        path = name;
    }
    QualifyName(name, levelName);
    tooltip = element.GetAttribute("tooltip");
    return true;
}

void Links::ReadAttributes(const Fw::XMLElement& element)
{
    state.ReadFlags(element);
    // Parsing into a local keeps the present delay when the text is no number.
    float value = delay;
    if (TryStringToFloat(element.GetAttribute("delay"), value)) {
        delay = value;
    }
}

bool Links::Add(const std::string& name)
{
    if (Find(name) != nullptr) {
        return false;
    }
    list.push_back({ name, false });
    return true;
}

Links::Link* Links::Find(const std::string& name)
{
    const auto found
        = std::find_if(list.begin(), list.end(), [&name](const Link& link) { return link.name == name; });
    // The pointer aims into the vector, so a later Add may move the links and leave it dangling.
    return found != list.end() ? &*found : nullptr;
}
