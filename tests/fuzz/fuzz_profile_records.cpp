// Reads saved-state records from arbitrary XML: a list of game-object records (with all their
// sub-records and pending events) and a whole profile record (locations, levels, objects) under the
// root; saves what was read and reads it back, which must give the same document and the same
// signature bytes. A record the saver refuses (values the reader would not give back) is left
// there; a saved document must save again unchanged. The same bytes are also read as a signed
// profile file. Seeds: seeds/profile_records/.

#include "FuzzLog.h"
#include "game/Profile/GameObjectRecord.h"
#include "game/Profile/ProfileFile.h"
#include "game/Profile/ProfileRecord.h"
#include "velk/_tesk/archive/BinDumper.h"
#include "velk/_tesk/archive/FieldList.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"
#include "velk/core/Debug.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

template <class Record> struct Root {
    std::vector<Record> records;
    bool Serialize(VFS::IOArchive& archive)
    {
        return VFS::SerializeNamedRecordList(archive, records, "Object", "GameObjects");
    }
};

template <class Record> void Load(const std::string& xml, Record& record)
{
    std::istringstream input(xml);
    VFS::LoaderXml archive(input, "fuzz/0.xml");
    VFS::SectionScope root(archive);
    root.EnterNextChild();
    record.Serialize(archive);
}

template <class Record> std::optional<std::string> Save(Record record)
{
    auto out = std::make_shared<std::ostringstream>();
    VFS::SaverXml archive("fuzz/0.xml", out);
    archive.EnterSection("Root");
    record.Serialize(archive);
    archive.LeaveSection();
    if (!archive.Close()) {
        return std::nullopt;
    }
    return out->str();
}

template <class Record> std::string Dump(Record record)
{
    VFS::BinDumper dumper;
    dumper.SetName("?");
    record.Serialize(dumper);
    return dumper.GetBytes();
}

template <class Record> void RoundTrip(const std::string& xml)
{
    Record first;
    Load(xml, first);
    const std::optional<std::string> saved = Save(first);
    if (!saved) {
        return;
    }
    Record second;
    Load(*saved, second);
    if (Save(second) != saved || Dump(second) != Dump(first)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DropEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    RoundTrip<Root<GameObjectRecord>>(bytes);
    RoundTrip<ProfileRecord>(bytes);
    std::istringstream input(bytes);
    VFS::LoaderXml archive(input, "fuzz/1.xml");
    VFS::SectionScope root(archive, "Profile");
    ProfileRecord signedRecord;
    ReadSignedProfile(archive, signedRecord);
    return 0;
}
