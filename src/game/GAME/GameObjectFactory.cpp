/*
 * Creates one game object from its XML element: picks the class by the type attribute, lets the
 * object read its attributes, enters keys and apply objects in the registries and counts jigsaw
 * pieces, then qualifies the name and assigns the next creation index. An object that the saved
 * record lists as deleted is not created.
 */
#include "game/GAME/BoardSettings.h"

#include "game/GameObjects/Apply_Obj.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/GameObjects/Capture_Obj.h"
#include "game/GameObjects/GameObjectKinds.h"
#include "game/GameObjects/GameObjectRegistries.h"
#include "game/GameObjects/JigsawPuzzle_Obj.h"
#include "game/GameObjects/Key_Obj.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/GameObjectPairing.h"
#include "game/Profile/LevelRecord.h"
#include "velk/core/Debug.h"
#include "velk/framework/resources/XmlParser.h"

namespace {

void ReportBadObject(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text;
    Debug::MsgBox("DBG_MSGBOX", "", false);
}

// The object of a type attribute (exact case) and its kind; null for an unknown type.
GameObjectPtr MakeObject(const std::string& type, int& kind)
{
    // The position in this table becomes the object's kind, so its order must match the switch and
    // the kind tests in CreateGameObject. The first three types share a class and differ only in
    // kind.
    static const char* const kTypes[] = { "ClickObj", "AnimaObj", "FreeObj", "SpyObj", "KeyObj",
        "CollectedObj", "ApplyObj", "CaptureObj", "JigsawPuzzleObj" };
    for (kind = 0; kind < static_cast<int>(std::size(kTypes)); ++kind) {
        if (type == kTypes[kind]) {
            break;
        }
    }
    switch (kind) {
    case 0:
    case 1:
    case 2:
        return new GameObjectPro;
    case 3:
        return new CISpyObj;
    case 4:
        return new Key_Obj;
    case 5:
        return new Collect_Obj;
    case 6:
        return new Apply_Obj;
    case 7:
        return new Capture_Obj;
    case 8:
        return new JigsawPuzzle_Obj;
    default:
        return nullptr;
    }
}

} // namespace

bool BoardSettings::CreateGameObject(
    const Fw::XMLElement& element, GameObjectList& objects, const LevelRecord* record, bool& wrongType)
{
    wrongType = false;
    const std::string& name = element.GetAttribute("name");
    // A deleted object still uses up its index, so the objects after it get the same indices with
    // or without a record.
    if (record != nullptr && IsGameObjectDeleted(record->GameObjects, creationIndex, name)) {
        ++creationIndex;
        return false;
    }
    int kind = -1;
    GameObjectPtr object = MakeObject(element.GetAttribute("type"), kind);
    if (!object) {
        wrongType = true;
        return false;
    }
    objects.push_back(object);
    object->ReadGameObjectAttributes(element, strings, directory);
    object->mKind = kind;
    object->GetInfo().kind = kind;
    GameObjectRegistries& registries = GetGameObjectRegistries();
    if (kind == 4) {
        auto* key = static_cast<Key_Obj*>(object.get());
        registries.keyObjects.emplace_back(key);
        registries.keyItemImages.push_back(&key->mItemImages);
    } else if (kind == 6) {
        // The key is joined by hand because the object's name is qualified only further down.
        registries.applyObjects[levelName + "." + object->GetName()] = static_cast<Apply_Obj*>(object.get());
    } else if (kind == 8) {
        ++jigsaw.pieces;
    }
    QualifyName(object->GetName(), levelName);
    // Qualifying must make the name longer. A name that already holds a '.' stays as it is, so it
    // is reported here, yet the object is kept.
    if (object->GetName().size() <= name.size()) {
        ReportBadObject("\tAHTUNG !\n\nBad game object name '" + name + "'\n(level name'" + levelName + "')");
    }
    object->mCreationIndex = creationIndex++;
    return true;
}
