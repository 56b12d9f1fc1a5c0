/*
 * Fills one game object from the elements nested in its GameObject element. ReadGameObjectElement
 * picks the target by section: direct children create parts such as states, collisions or applied
 * objects, and deeper sections add actions to the part created last, so the order of the elements
 * matters. Scene parts written inside an object go into the level's shared lists under the
 * object's name. Once the object is complete, FinishGameObject fills what was left open: the
 * reaction to wrong items, the default sounds and the cursor, where -1 means that none was chosen.
 */
#include "game/GAME/BoardSettings.h"

#include "game/App/GameErrors.h"
#include "game/GAME/LocationInfo.h"
#include "game/GameObjects/GameObjectKinds.h"
#include "game/GameObjects/Key_Obj.h"
#include "game/Misc/GameHelpers.h"
#include "game/Misc/NumberAttributes.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/Debug.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>

namespace {

// Pi / 180; an angle of 90 in the file becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kCursorArrow = 0;
constexpr int kCursorHand = 1;
constexpr int kCursorJump = 13;
constexpr int kCursorPuzzle = 14;
constexpr int kCursorQuest = 15;
constexpr int kCursorContainer = 17;

void DebugReport(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text;
    Debug::MsgBox("DBG_MSGBOX", "", false);
}

// Adds the default sound unless the reaction plays one of its own.
void AddDefaultSound(GameObjectProperties& reaction, const char* soundId)
{
    if (reaction.mSounds.empty()) {
        ObjectSoundInfo sound(soundId);
        sound.PickRandomValues(true);
        reaction.mSounds.push_back(sound);
    }
}

// The sounds of carried objects follow the pointer across the stereo field.
void PanWithCursor(GameObjectProperties& reaction)
{
    // Touches only the sounds already in the list, so a default sound has to be added before this
    // call.
    for (ObjectSoundInfo& sound : reaction.mSounds) {
        sound.use_cursor_pan = true;
    }
}

float Angle(const Fw::XMLElement& element)
{
    float degrees = 0.0f;
    TryStringToFloat(element.GetAttribute("angle"), degrees);
    return degrees * kDegreesToRadians;
}

} // namespace

void BoardSettings::ReadCollisionShape(const Fw::XMLElement& element, GameObject& object)
{
    GameObjectInfo& info = object.GetInfo();
    // The shapes need the object that the enclosing Collision element created; without it they are
    // ignored.
    if (!info.collision) {
        return;
    }
    const std::string file = directory + "gameobjects.xml: ";
    if (element.mValue == "CollisionRect") {
        int rect[4] = {};
        const std::string& text = element.GetAttribute("rect");
        if (ParseIntList(text, rect, 4) < 4 || !ListItemsAreNumbers(text, 4)) {
            GameErrors::ReportError(file + info.name + ": Collision -> rect is wrong", true);
            return;
        }
        // Whole numbers within the board's reach: "1e9" reads as 1 otherwise.
        constexpr DecimalRange kReach { -1.0e6f, 1.0e6f };
        if (!CheckListNumbers({ directory + "gameobjects.xml", 0, info.name + " CollisionRect" }, "rect",
                text, 4, kReach, true, "the rectangle is left out")) {
            return;
        }
        info.collision->AddRect(rect[0], rect[1], rect[2], rect[3], Angle(element));
    } else if (element.mValue == "CollisionEllipse") {
        // Both arrays have one place more than the two values wanted, so that a surplus item shows
        // up in the count: a centre of "10,20,30" gives 3 and is refused.
        int center[3] = {};
        float axes[3] = {};
        const std::string& centerText = element.GetAttribute("center");
        const std::string& axesText = element.GetAttribute("axes");
        if (ParseIntList(centerText, center, 3) != 2 || ParseFloatList(axesText, axes, 3) != 2
            || !ListItemsAreNumbers(centerText, 2) || !ListItemsAreNumbers(axesText, 2)) {
            GameErrors::ReportError(file + info.name + ": wrong Collision", true);
            return;
        }
        info.collision->AddEllipse(center[0], center[1], Angle(element), axes[0], axes[1]);
    }
}

// Derives the cursor from what a click does. Jumps go before containers, and only the first jump
// counts. A cursor that is already set is kept. It runs after each element of the MouseClick
// section, and repeating it with the same first jump gives the same result.
void BoardSettings::ApplyMouseClickCursor(const LocationInfo& location, GameObjectInfo& info) const
{
    const MouseClick& click = info.mouseClick;
    if (!click.mJumps.empty()) {
        const std::string& target = click.mJumps.front().level_name;
        const auto entry = std::find_if(location.Levels.begin(), location.Levels.end(),
            [&target](const LocationLevelEntry& level) { return level.Path == target; });
        // A jump to a level that the location does not list changes nothing, not even the cursor.
        if (entry == location.Levels.end()) {
            return;
        }
        info.jumpTargetIsPopup = entry->Popup;
        info.hint = entry->Popup; // the flag of the object's hint points
        if (info.visibility.cursor_id == -1) {
            // A popup level gets cursor 14, a full one 13.
            info.visibility.cursor_id = entry->Popup ? kCursorPuzzle : kCursorJump;
        }
    } else if (!click.mContainers.empty() && info.visibility.cursor_id == -1) {
        info.visibility.cursor_id = kCursorContainer;
    }
}

// Compares the whole section path, so each depth has its own branch. False means that the element
// was not used: the section is unknown, or the part it would add to does not exist.
bool BoardSettings::ReadGameObjectElement(const Fw::XMLElement& element, const std::string& section,
    const LocationInfo& location, GameObject& object)
{
    GameObjectInfo& info = object.GetInfo();
    const std::string& name = element.mValue;
    const std::string& owner = info.name;
    // Answers true so that it can end a condition: the branches below first test that a target
    // exists, and only then read into it.
    const auto read = [&](GameObjectProperties& reaction) {
        reaction.ReadAction(element, owner, levelName, info.directory);
        return true;
    };
    // Takes only the attributes of the Object element. Its nested actions come in later calls and
    // reach it as the last entry of its list.
    const auto newApplied = [&]() -> AppliedObjPtr {
        AppliedObjPtr applied(new AppliedObj);
        applied->ReadAttributes(element, levelName);
        return applied;
    };
    if (section == "GameObjects/GameObject") {
        if (name == "Anima") {
            AnimaInfo anima;
            anima.ReadAttributes(element, directory, { directory + "gameobjects.xml", 0, "Anima" });
            // Set after the attributes are read, so the object's name replaces a name written on
            // the element. The PSystem and SGxObject branches do the same.
            anima.name = owner;
            QualifyName(anima.parent, levelName);
            // Checked before the new entry is added, or it would match itself. A clash is only
            // reported; the picture is added all the same.
            if (std::any_of(
                    animas.begin(), animas.end(), [&owner](const AnimaInfo& a) { return a.name == owner; })) {
                DebugReport("'" + owner + "':Anima and GameObject have the same name!");
            }
            animas.push_back(anima);
        } else if (name == "PSystem") {
            PSystemInfo& system = particleSystems.emplace_back();
            ReadPSystemAttributes(element, system);
            system.name = owner;
            QualifyName(system.parent, levelName);
        } else if (name == "SGxObject") {
            SGxObjectInfo& sceneObject = sceneObjects.emplace_back();
            sceneObject.ReadAttributes(element);
            sceneObject.name = owner;
            QualifyName(sceneObject.parent, levelName);
        } else if (name == "Collision") {
            // A second Collision element replaces the first together with the shapes gathered in
            // it.
            info.collision = new ObjCollision;
            info.collision->ReadAttributes(element.mAttributes);
        } else if (name == "State") {
            // Built from the object's state template first, so the template supplies what the
            // element's attributes do not set.
            GameObjectStatePtr state(new GameObjectState(info.stateTemplate));
            state->ReadAttributes(element);
            const bool duplicate = std::any_of(info.states.begin(), info.states.end(),
                [&state](const GameObjectStatePtr& listed) { return listed->name == state->name; });
            if (duplicate) {
                GameErrors::ReportError(
                    " more than one state have the same name: '" + owner + "' -> State '" + state->name + "'",
                    true);
            } else {
                info.states.push_back(state);
            }
        } else if (name == "Done") {
            info.done.ReadFlags(element);
        } else if (name == "Links") {
            info.links.ReadAttributes(element);
        } else if (name == "Neighboor") {
            // Without a point attribute the position stays 0, 0.
            int point[2] = {};
            ParseIntList(element.GetAttribute("point"), point, 2);
            info.neighbours.push_back({ element.GetAttribute("name"), point[0], point[1] });
        } else {
            return false;
        }
        return true;
    }
    if (section == "GameObjects/GameObject/Collision") {
        ReadCollisionShape(element, object);
        return true;
    }
    if (section == "GameObjects/GameObject/Anima.Containers") {
        if (name == "Anima.Container") {
            info.animaContainers.emplace_back(element);
        }
        return true;
    }
    if (section == "GameObjects/GameObject/Objects") {
        if (name == "Object") {
            AppliedObjPtr applied = newApplied();
            if (strings != nullptr) {
                // The attribute holds a key into the location's string table, and the text found
                // there takes its place. Without a table the key itself remains.
                applied->tooltip = strings->Get(applied->tooltip);
            }
            const std::string& path = element.GetAttribute("path");
            // The kind test is what makes the cast below valid: only kind 4 is treated as a
            // Key_Obj.
            if (object.mKind == 4 && !path.empty()) {
                static_cast<Key_Obj&>(object).mItemImages.emplace(applied->name, path);
            }
            info.appliedObjs.push_back(applied);
        }
        return true;
    }
    if (section == "GameObjects/GameObject/CaptureObjects") {
        if (name == "Object") {
            info.captureObjs.push_back(newApplied());
        }
        return true;
    }
    if (section == "GameObjects/GameObject/WrongObjects") {
        if (name == "Object") {
            info.wrongObjs.push_back(newApplied());
        }
        return true;
    }
    if (section == "GameObjects/GameObject/Objects/Object") {
        // An action met before any Object element has no target, so it is refused rather than
        // read.
        return !info.appliedObjs.empty() && read(*info.appliedObjs.back());
    }
    if (section == "GameObjects/GameObject/CaptureObjects/Object") {
        return !info.captureObjs.empty() && read(*info.captureObjs.back());
    }
    if (section == "GameObjects/GameObject/WrongObjects/Object") {
        return !info.wrongObjs.empty() && read(*info.wrongObjs.back());
    }
    if (section == "GameObjects/GameObject/WrongObjects/Default") {
        // Only the first element under Default counts.
        if (info.defaultWrongObj) {
            return false;
        }
        // Having one of its own keeps FinishGameObject from giving this object the shared wrong
        // reaction.
        info.defaultWrongObj = new AppliedObj;
        return read(*info.defaultWrongObj);
    }
    if (section == "GameObjects/GameObject/Links") {
        if (name == "Link") {
            std::string linked = element.GetAttribute("obj_name");
            if (linked.empty()) {
                GameErrors::ReportError(owner + ": Link -> can't find attribute 'obj_name'", false);
            }
            QualifyName(linked, levelName);
            // The name is qualified before it is added, so a short and a full spelling of one
            // object meet as duplicates. The second is reported and not added.
            if (!info.links.Add(linked)) {
                GameErrors::ReportError(owner + " -> Link -> more than 1 object :" + linked, false);
            }
        }
        return true;
    }
    if (section == "GameObjects/GameObject/Links/State") {
        return read(info.links.state);
    }
    if (section == "GameObjects/GameObject/MouseClick") {
        // Must come first: the cursor is worked out from the jumps and containers that this call
        // has just read.
        read(info.mouseClick);
        ApplyMouseClickCursor(location, info);
        return true;
    }
    if (section == "GameObjects/GameObject/MouseEnter") {
        read(info.mouseEnter);
        if (name == "Object") {
            // The element also opens a carried-item entry, which collects the actions nested in it
            // through the next section.
            info.mouseEnter.carried.push_back(newApplied());
        }
        return true;
    }
    if (section == "GameObjects/GameObject/MouseEnter/Object") {
        return !info.mouseEnter.carried.empty() && read(*info.mouseEnter.carried.back());
    }
    if (section == "GameObjects/GameObject/MouseLeave") {
        return read(info.mouseLeave);
    }
    if (section == "GameObjects/GameObject/Deselect") {
        return read(info.deselect);
    }
    if (section == "GameObjects/GameObject/Decapture") {
        return read(info.decapture);
    }
    if (section == "GameObjects/GameObject/State") {
        return !info.states.empty() && read(*info.states.back());
    }
    if (section == "GameObjects/GameObject/Done") {
        return read(info.done);
    }
    if (section == "GameObjects/GameObject/SpyList") {
        // The list is read for kind 3 only; in other objects the element counts as unused.
        return object.mKind == 3 && read(info.spyList);
    }
    return false;
}

// Load calls this once for each object it made, after its last nested element. Run earlier, it
// would see empty sound lists and an unset cursor, and add defaults that the file is about to
// give.
void BoardSettings::FinishGameObject(GameObject* object, const AppliedObjPtr& wrongReaction) const
{
    // Null is normal here: there is no previous object at the first GameObject, and none after one
    // that was not created.
    if (object == nullptr) {
        return;
    }
    GameObjectInfo& info = object->GetInfo();
    // A reaction read from the file wins; otherwise the object shares the level's common one.
    if (!info.defaultWrongObj) {
        info.defaultWrongObj = wrongReaction;
    }
    // The level-wide switch is copied into each object, so the root element must have been read
    // before.
    info.disable_apply_blinking = disable_apply_blinking;
    switch (object->mKind) {
    case 3:
        AddDefaultSound(info.done, "Objects/default_ISpy_solved");
        break;
    case 4:
        AddDefaultSound(info.mouseClick, "Objects/default_key_taken");
        AddDefaultSound(info.done, "Objects/default_key_solved");
        break;
    case 5:
        if (info.visibility.cursor_id == -1) {
            info.visibility.cursor_id = kCursorQuest;
        }
        // The cursor is settled for this kind, so the general fallback at the end has nothing left
        // to do.
        return;
    case 6:
        AddDefaultSound(info.mouseClick, "Objects/default_apply_taken");
        PanWithCursor(info.deselect);
        PanWithCursor(info.done);
        // The hand shows that the item can be taken if the application property asks for it or the
        // profile's difficulty is 0; otherwise it is the arrow. The arrow is 0, not -1, so the
        // fallback below leaves it alone.
        if (info.visibility.cursor_id == -1) {
            const Velk::AppProps* props = GetAppProps();
            // Without application properties the switch counts as off.
            const bool handOnApply = props != nullptr && props->Get<bool>("CURSOR_Hand_On_Apply", false);
            const bool easy = GetProfileManager() != nullptr && GetCurrentProfile().Progress.Difficulty == 0;
            info.visibility.cursor_id = handOnApply || easy ? kCursorHand : kCursorArrow;
        }
        break;
    case 7:
        // Added before the panning, so that the default sound follows the pointer too.
        AddDefaultSound(info.done, "Objects/default_capture_solved");
        PanWithCursor(info.done);
        break;
    default:
        break;
    }
    // The hand is the fallback for a kind that chose no cursor above and whose file gave none.
    if (info.visibility.cursor_id == -1) {
        info.visibility.cursor_id = kCursorHand;
    }
}
