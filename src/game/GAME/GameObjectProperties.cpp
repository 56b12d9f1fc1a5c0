/*
 * Reads the action elements of a reaction into event records, without sending them. ReadAction
 * looks up the element's name in a table of member functions and calls the match with a Reading,
 * which bundles the element with the owner and level names used to complete what the element
 * leaves out. Records such as state changes, dialogs and photos go into lists of their own, so
 * order is kept within such a kind but not between them. A missing required name is reported, but
 * the record is usually still added.
 */
#include "game/GAME/GameObjectProperties.h"

#include "game/App/GameErrors.h"
#include "game/GAME/GameObjectPropertiesReading.h"
#include "game/Misc/GameHelpers.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"

#include <unordered_map>

namespace {

// A record of obj_name (qualified) and delay; a missing name is reported with message.
template <class E, class Reading> E ReadNamedObject(const Reading& in, const char* message)
{
    E record;
    record.obj_name = in.Get("obj_name");
    record.delay = in.Float("delay", 0.0f);
    // Tested before QualifyName, so the check sees the attribute as written. The record is
    // returned even without a name and still takes its place in the caller's list.
    if (record.obj_name.empty()) {
        in.Report(message);
    }
    QualifyName(record.obj_name, in.levelName);
    return record;
}

} // namespace

// An absent or empty attribute gives the fallback silently; only text that does not parse is
// reported, with the file, owner, element and attribute needed to find it.
float GameObjectProperties::Reading::Float(const std::string& name, float fallback) const
{
    float value = fallback;
    const std::string& text = Get(name);
    if (!text.empty() && !TryStringToFloat(text, value))
        GameErrors::ReportError(ShownPath(levelDir + "gameobjects.xml") + ": " + ownerName + ": "
                + element.mValue + " " + name + " \"" + text
                + "\" is not a decimal number: the default is kept",
            false);
    return value;
}

// Absent or unreadable text becomes 0, and unlike Float this method reports nothing itself.
int GameObjectProperties::Reading::Int(const std::string& name) const
{
    return StringToIntDefault(Get(name), 0);
}

// The owner's name is put directly before the message, which is why the messages start with a
// colon: "door" and ": Dialog -> path is empty" give "door: Dialog -> path is empty".
void GameObjectProperties::Reading::Report(const std::string& message) const
{
    GameErrors::ReportError(ownerName + message, false);
}

GameObjectProperties::Reader GameObjectProperties::FindReader(const std::string& elementName)
{
    // Built once, on the first call, and matched in exact case. A new action needs an entry here
    // besides its reader, or ReadAction passes over the element without a report.
    static const std::unordered_map<std::string, Reader> readers {
        { "SetHintState", &GameObjectProperties::ReadHintState },
        { "TaskList", &GameObjectProperties::ReadTaskList },
        { "SetState", &GameObjectProperties::ReadSetState },
        { "SetDone", &GameObjectProperties::ReadSetDone },
        { "SetContainer", &GameObjectProperties::ReadSetContainer },
        { "Jump", &GameObjectProperties::ReadJump },
        { "JumpPopup", &GameObjectProperties::ReadJumpPopup },
        { "BeltPackItem", &GameObjectProperties::ReadBeltPackItem },
        { "Animation", &GameObjectProperties::ReadAnimation },
        { "PSys", &GameObjectProperties::ReadPSys },
        { "Parallax", &GameObjectProperties::ReadParallax },
        { "Dialog", &GameObjectProperties::ReadDialog },
        { "SetDecapture", &GameObjectProperties::ReadDecapture },
        { "SetDeselect", &GameObjectProperties::ReadDeselect },
        { "SetSelect", &GameObjectProperties::ReadSelect },
        { "SkipPoint", &GameObjectProperties::ReadSkipPoint },
        { "Destroy", &GameObjectProperties::ReadDestroy },
        { "SetPuzzleMode", &GameObjectProperties::ReadPuzzleMode },
        { "SetPhoto", &GameObjectProperties::ReadPhoto },
        { "SetDiaryState", &GameObjectProperties::ReadDiaryState },
        { "SetVisualMode", &GameObjectProperties::ReadVisualMode },
        { "SetOrbMode", &GameObjectProperties::ReadOrbMode },
        { "Sound", &GameObjectProperties::ReadSound },
        { "LocationExit", &GameObjectProperties::ReadLocationExit },
        { "PlayAwardMusic", &GameObjectProperties::ReadAwardMusic },
    };
    const auto found = readers.find(elementName);
    return found == readers.end() ? nullptr : found->second;
}

void GameObjectProperties::ReadAction(const Fw::XMLElement& element, const std::string& ownerName,
    const std::string& levelName, const std::string& levelDir)
{
    // End tags and text are no actions; without this test a closing tag could run its reader a
    // second time.
    if (element.mType != Fw::XMLElement::TYPE_START) {
        return;
    }
    const Reader reader = FindReader(element.mValue);
    if (reader == nullptr) {
        return;
    }
    (this->*reader)(Reading { element, ownerName, levelName, levelDir });
    // Each reader qualifies the names of the record it added. That is what qualifying the whole
    // reaction after every element comes to, since a qualified name holds a '.' and never changes
    // again, without walking every list once per element of a long reaction.
}

// Can run repeatedly over the same records, since a name that holds a '.' no longer changes. Skip
// points and puzzle modes are left out because they name levels, not objects.
void GameObjectProperties::QualifyObjectNames(const std::string& levelName)
{
    for (GameEvent_ChangeState& record : mSetStates) {
        QualifyName(record.obj_name, levelName);
    }
    for (GameEvent_setDone& record : mSetDones) {
        QualifyName(record.obj_name, levelName);
    }
    for (GameEvent_Decapture& record : mDecaptures) {
        QualifyName(record.obj_name, levelName);
    }
    for (GameEvent_SetSelected& record : mSelects) {
        QualifyName(record.obj_name, levelName);
    }
    for (GameEvent_Container& record : mContainers) {
        QualifyName(record.name, levelName);
    }
    for (std::string& name : mPhotos) {
        QualifyName(name, levelName);
    }
}

void GameObjectProperties::ReadHintState(const Reading& in)
{
    const std::string& name = in.Get("name");
    if (name.empty()) {
        in.Report(": SetHintState -> name is empty");
    }
    // An empty name is reported but still stored, and the name gets no level prefix.
    mHintStates.push_back(name);
}

void GameObjectProperties::ReadTaskList(const Reading& in)
{
    GameEvent_TaskList record;
    record.task = in.Get("id");
    record.delay = in.Float("delay", 0.0f);
    if (record.task.empty()) {
        in.Report(": TaskList -> id is empty");
    }
    mTaskLists.push_back(std::move(record));
}

void GameObjectProperties::ReadSetState(const Reading& in)
{
    GameEvent_ChangeState record;
    record.obj_name = in.Get("obj_name");
    // Without obj_name the state change is aimed at the reaction's owner, so leaving it out is
    // normal and not reported.
    if (record.obj_name.empty()) {
        record.obj_name = in.ownerName;
    }
    record.state_name = in.Get("state_name");
    record.delay = in.Float("delay", 0.0f);
    const std::string& offset = in.Get("offset");
    // A failed conversion is set back to 0 so that no half-read number remains. With an unreadable
    // offset and no state_name, the next check therefore reports as well.
    if (!offset.empty() && !StringToInt(offset, record.offset)) {
        record.offset = 0;
        in.Report(": SetState -> bad type of 'offset'");
    }
    // Either a state name or a non-zero offset must be given: an offset of 1 alone passes, an
    // offset of 0 alone is reported. The record is added in both cases.
    if (record.state_name.empty() && record.offset == 0) {
        in.Report(": You have to input 'state_name' or 'offset' ('offset' != 0)");
    }
    QualifyName(record.obj_name, in.levelName);
    mSetStates.push_back(std::move(record));
}

void GameObjectProperties::ReadSetDone(const Reading& in)
{
    GameEvent_setDone record;
    record.obj_name = in.Get("obj_name");
    // As in ReadSetState, the owner stands in for a missing name before the name is qualified.
    if (record.obj_name.empty()) {
        record.obj_name = in.ownerName;
    }
    record.delay = in.Float("delay", 0.0f);
    QualifyName(record.obj_name, in.levelName);
    mSetDones.push_back(std::move(record));
}

void GameObjectProperties::ReadSetContainer(const Reading& in)
{
    GameEvent_Container record;
    record.name = in.Get("name");
    record.delay = in.Float("delay", 0.0f);
    const std::string& open = in.Get("open");
    // Only the exact text "true" opens the container. A missing or misspelt value is reported
    // below and leaves a record that closes it.
    record.open = open == "true";
    if (record.name.empty()) {
        in.Report(": ChangeContainer -> can't find attribute 'name'");
    }
    if (open != "true" && open != "false") {
        in.Report(": ChangeContainer -> attribute 'open' is wrong");
    }
    QualifyName(record.name, in.levelName);
    mContainers.push_back(std::move(record));
}

void GameObjectProperties::ReadPSys(const Reading& in)
{
    const std::string& state = in.Get("state");
    // A wrong state leaves both fields as they were, so an earlier valid PSys element still
    // counts; of several valid ones the last wins.
    if (state != "play" && state != "stop") {
        in.Report(": Psys -> you have to fill attribute 'state' (play or stop)");
        return;
    }
    mPSysPlay = state == "play";
    // Marks that a valid element was read, which mPSysPlay alone cannot tell.
    mPSysGiven = true;
}

void GameObjectProperties::ReadParallax(const Reading& in)
{
    // Kept as written, without the level directory that ReadDialog puts before its path.
    mParallaxes.push_back(in.Get("path"));
}

void GameObjectProperties::ReadDialog(const Reading& in)
{
    GameEvent_Dialog record;
    record.delay = in.Float("delay", 0.0f);
    const std::string& path = in.Get("path");
    // Without a path the record is still added, carrying only its delay; hide and dont_skip are
    // not read.
    if (path.empty()) {
        in.Report(": Dialog -> path is empty");
    } else {
        // The directory must end with a separator, since the parts are simply joined:
        // "levels/hall/" and "intro.xml" give "levels/hall/Dialogs/intro.xml".
        record.path = in.levelDir + "Dialogs/" + path;
        record.hide = in.Get("hide") == "true";
        record.dont_skip = in.Get("dont_skip") == "true";
    }
    mDialogs.push_back(std::move(record));
}

void GameObjectProperties::ReadDecapture(const Reading& in)
{
    mDecaptures.push_back(ReadNamedObject<GameEvent_Decapture>(in, ": SetDecapture -> obj_name is empty"));
}

void GameObjectProperties::ReadDeselect(const Reading& in)
{
    // The obj_name stays empty, which makes the hand drop everything it carries.
    GameEvent_SetDeselect record;
    record.delay = in.Float("delay", 0.0f);
    mDeselects.push_back(std::move(record));
}

void GameObjectProperties::ReadSelect(const Reading& in)
{
    mSelects.push_back(ReadNamedObject<GameEvent_SetSelected>(in, ": SetSelect -> obj_name is empty"));
}

void GameObjectProperties::ReadSkipPoint(const Reading& in)
{
    GameEvent_SkipPoint record;
    record.level_name = in.Get("level_name");
    // Falls back to the level being read. This is a level name, so it is not qualified.
    if (record.level_name.empty()) {
        record.level_name = in.levelName;
    }
    record.delay = in.Float("delay", 0.0f);
    mSkipPoints.push_back(std::move(record));
}

void GameObjectProperties::ReadDestroy(const Reading& in)
{
    // Here is_object keeps its default of false, so the name stands for a level and is stored
    // without a prefix.
    GameEvent_Destroy record;
    record.name = in.Get("name");
    if (record.name.empty()) {
        in.Report(": Destroy -> can't find attribute 'name'");
    }
    mDestroys.push_back(std::move(record));
}

void GameObjectProperties::ReadPuzzleMode(const Reading& in)
{
    GameEvent_SetPuzzleMode record;
    record.level_name = in.Get("level_name");
    if (record.level_name.empty()) {
        record.level_name = in.levelName;
    }
    // Anything but the exact text "true", including a missing attribute, gives false and so hides
    // the button.
    record.skip_puzzle_button = in.Get("skip_puzzle_button") == "true";
    mPuzzleModes.push_back(std::move(record));
}

void GameObjectProperties::ReadPhoto(const Reading& in)
{
    // A copy, because QualifyName changes the string in place before it moves into the list.
    std::string name = in.Get("name");
    if (name.empty()) {
        in.Report(": SetPhoto -> photo_name is empty");
    }
    QualifyName(name, in.levelName);
    mPhotos.push_back(std::move(name));
}

void GameObjectProperties::ReadDiaryState(const Reading& in)
{
    GameEvent_setDiaryState record;
    record.page_name = in.Get("page_name");
    if (record.page_name.empty()) {
        in.Report(": SetDiaryState -> page_name is empty");
    } else {
        // The replaced page is read only when there is a page to show in its place.
        record.instead = in.Get("instead");
    }
    mDiaryStates.push_back(std::move(record));
}

void GameObjectProperties::ReadAwardMusic(const Reading& in)
{
    const std::string& path = in.Get("path");
    // A single value, not a list: the last element wins, and an empty path clears an earlier one
    // instead of leaving a bare "music/".
    mAwardMusicPath = path.empty() ? std::string() : "music/" + path;
}
