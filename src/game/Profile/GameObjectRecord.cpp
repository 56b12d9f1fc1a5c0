/*
 * Moves one object's saved state through an archive, with a single field list for both directions.
 * Flat keys come first, then the block that is transferred only when the archive takes transient
 * data, then the lists that are kept either way. The order matters within it, because the name and
 * CP_Save decide what follows them.
 */
#include "game/Profile/GameObjectRecord.h"

#include "velk/_tesk/archive/FieldList.h"

// The other members keep their in-class defaults, so the record starts in state 0 and not in
// kDone, even when deleted is true.
GameObjectRecord::GameObjectRecord(std::string name, bool deleted)
    : Name(std::move(name))
    , Deleted(deleted)
{
}

bool GameObjectRecord::Serialize(VFS::IOArchive& archive)
{
    const bool named = archive.SerializeKey("name", Name, "");
    archive.SerializeKey("state", State, kDone);
    VFS::SerializeKeyBool(archive, "Deleted", Deleted, false);
    VFS::SerializeKeyBool(archive, "KeyIsOpened", KeyIsOpened, false);
    archive.SerializeKey("CapturedObjName", CapturedObjName, "");
    // By now the state, the flags and the captured name have moved as well; the lists and
    // transient members of a nameless record stay as they were.
    if (!named) {
        return false;
    }
    if (VFS::TransfersTransient(archive)) {
        archive.SerializeKey("LinkDelay", LinkDelay, 0.0f);
        archive.SerializeKey("DoneDelay", DoneDelay, 0.0f);
        VFS::SerializeKeyBool(archive, "CP_Save", CP_Save, false);
        // When loading, CP_Save already holds the value just read, so the same test serves both
        // directions. When it is false, the CP members keep their earlier values.
        if (CP_Save) {
            archive.SerializeKey("CP_r", CP_r, 0);
            archive.SerializeKey("CP_g", CP_g, 0);
            archive.SerializeKey("CP_b", CP_b, 0);
            archive.SerializeKey("CP_a", CP_a, 255);
            archive.SerializeKey("CP_x", CP_x, 0.0f);
            archive.SerializeKey("CP_y", CP_y, 0.0f);
            archive.SerializeKey("CP_z", CP_z, 0.0f);
            archive.SerializeKey("CP_scale_x", CP_scale_x, 1.0f);
            archive.SerializeKey("CP_scale_y", CP_scale_y, 1.0f);
        }
        VFS::SerializeRecordList(archive, Animas, "Anima", "Animas");
        VFS::SerializeRecordList(archive, Links, "Link", "Links");
        VFS::SerializeRecordList(archive, GE_ChangeStates, "State", "GE_ChangeStates");
        // Shares the item name "Anima" with Animas above; the list name is what tells the two
        // apart, as it does for the two "Sound" lists.
        VFS::SerializeRecordList(archive, GE_Animas, "Anima", "GE_Animas");
        VFS::SerializeRecordList(archive, GE_Decaptures, "Decapture", "GE_Decaptures");
        VFS::SerializeRecordList(archive, DelayedSounds, "Sound", "DelayedSounds");
        VFS::SerializeRecordList(archive, LoopedSounds, "Sound", "LoopedSounds");
    }
    VFS::SerializeStringList(archive, AppliedObjs, "AppliedObj", "AppliedObjs");
    VFS::SerializeStringList(archive, ME_AppliedObjs, "AppliedObj", "ME_AppliedObjs");
    VFS::SerializeStringList(archive, JigsawPuzzleObjs, "JigsawPuzzleObj", "JigsawPuzzleObjs");
    VFS::SerializeRecordList(archive, Neighboors, "Neighboor", "Neighboors");
    VFS::SerializeIntList(archive, KeyCircles, "Circle", "KeyCircles");
    return true;
}
