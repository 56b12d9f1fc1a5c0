/*
 * Transfers a level's saved state in a fixed order: name and flags as keys, then the sections, the
 * game objects, the transient events and the swap puzzle. The same calls serve saving and loading,
 * and a record without a name stops after its keys.
 */
#include "game/Profile/LevelRecord.h"

bool LevelRecord::Serialize(VFS::IOArchive& archive)
{
    const bool named = archive.SerializeKey("name", Name, "");
    archive.SerializeKey("CurrentPhotoName", CurrentPhotoName, "");
    VFS::SerializeKeyBool(archive, "completed", completed, false);
    VFS::SerializeKeyBool(archive, "started", started, false);
    VFS::SerializeKeyBool(archive, "PuzzleSkiped", PuzzleSkiped, false);
    VFS::SerializeKeyBool(archive, "PuzzleMode", PuzzleMode, false);
    VFS::SerializeKeyBool(archive, "PuzzleButtonAdded", PuzzleButtonAdded, false);
    if (!named) {
        return false;
    }
    VFS::SerializeSection(archive, "VisualMode",
        [&] { VFS::SerializeRecordList(archive, GEs_VisualMode, "GE", "GEs_VisualMode"); });
    // OrbMode is a single command and not a list, so its keys go straight into the section. It has
    // a "name" key of its own, which the section separates from the level's "name".
    VFS::SerializeSection(archive, "OrbMode", [&] { OrbMode.Serialize(archive); });
    VFS::SerializeSection(archive, "Containers",
        [&] { VFS::SerializeStringList(archive, DestroyConts, "Cont", "DestroyConts"); });
    VFS::SerializeSection(
        archive, "ISpy", [&] { VFS::SerializeStringList(archive, SpyList, "GroupID", "SpyList"); });
    // The order of this list carries meaning: IsGameObjectDeleted uses a record's position as the
    // creation index, and PairGameObjectRecords walks the records in sequence.
    VFS::SerializeNamedRecordList(archive, GameObjects, "Object", "GameObjects");
    if (VFS::TransfersTransient(archive)) {
        VFS::SerializeRecordList(archive, GE_SkipPoints, "SkipPoint", "GE_SkipPoints");
        VFS::SerializeRecordList(archive, GE_Containers, "Container", "GE_Containers");
        VFS::SerializeIntList(archive, PSys, "PS_Num", "PSys");
    }
    VFS::SerializePointList(archive, PuzzleLogic, "ObjGridPos", "PuzzleLogic");
    return true;
}
