/*
 * Loads a location's hint states from XML and tracks the current one. The constructor subscribes
 * to both events, reads the file and then points mCurrent at the first state; later
 * GameEvent_HintState events move that pointer through SelectState.
 */
#include "game/Hints/LocationHint.h"

#include "game/App/GameErrors.h"
#include "game/Misc/XmlFileFault.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>

LocationHint::LocationHint(const std::string& directory)
{
    // The class has two Subscriber bases, so the cast names the one meant for this generator.
    Tesk::Generator<GameEvent_HintState>::Instance().Subscribe(
        static_cast<Tesk::Subscriber<GameEvent_HintState>*>(this), 0);
    Tesk::Generator<GameEvent_Success_Hint>::Instance().Subscribe(
        static_cast<Tesk::Subscriber<GameEvent_Success_Hint>*>(this), 0);
    mFileName = directory + "/Hint.xml";
    Read(mFileName);
    // Taken only after Read has finished, because push_back may relocate the states and leave an
    // earlier pointer dangling.
    if (!mStates.empty())
        mCurrent = &mStates.front();
}

LocationHint::~LocationHint()
{
    Tesk::Subscriber<GameEvent_HintState>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_Success_Hint>::UnsubscribeAll();
}

void LocationHint::SelectState(const std::string& name)
{
    auto found = std::find_if(
        mStates.begin(), mStates.end(), [&](const LocationHintState& state) { return state.name == name; });
    if (found != mStates.end())
        mCurrent = &*found;
}

void LocationHint::Read(const std::string& fileName)
{
    Fw::XMLParser parser;
    // A file that cannot be opened returns here, before the fault check, and so is not reported.
    if (!parser.OpenFile(fileName))
        return;
    // A repeated state name creates no second state; the children of the repeated element go to
    // the most recently created state.
    bool sawElement = false;
    Fw::XMLElement element;
    while (parser.NextElement(element)) {
        if (element.mType != Fw::XMLElement::TYPE_START)
            continue;
        sawElement = true;
        // The path names the enclosing elements: a State is met under "Hint", its Dialog and
        // Object children under "Hint/State".
        const std::string path = element.mSection.GetPath();
        if (path == "Hint" && element.mValue == "State") {
            const std::string& name = element.GetAttribute("name");
            bool exists = std::any_of(mStates.begin(), mStates.end(),
                [&](const LocationHintState& state) { return state.name == name; });
            if (exists)
                continue;
            LocationHintState state;
            state.name = name;
            state.level = element.GetAttribute("level");
            // Only the exact text "false" turns this off; other text counts as true.
            state.spend_hint = element.GetAttribute("spend_hint") != "false";
            mStates.push_back(std::move(state));
        } else if (path == "Hint/State" && !mStates.empty()) {
            if (element.mValue == "Dialog")
                mStates.back().dialogs.push_back(element.GetAttribute("path"));
            else if (element.mValue == "Object")
                mStates.back().objects.push_back(element.GetAttribute("name"));
        }
    }
    // The states read before a fault are kept.
    const std::string fault = DescribeXmlFileFault(parser, sawElement);
    if (!fault.empty())
        GameErrors::ReportError(fault, false);
}
