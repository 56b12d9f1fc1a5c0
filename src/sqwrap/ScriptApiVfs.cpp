// The script class VFS.Reader: an XML file read through the file system, navigated by sections,
// attributes and tags. Each reader a script makes owns its document. A file on disk outside the
// game's and the user-data folders is not opened: the reader holds no document.

#include "sqwrap/ClassBinder.h"
#include "sqwrap/ScriptApi.h"
#include "sqwrap/ScriptFiles.h"
#include "velk/_tesk/archive/VfsReader.h"

#include <new>
#include <string>

namespace Sqwrap {
template <> struct OwnedByScript<VFS::Reader> : std::true_type {
};
} // namespace Sqwrap

namespace {

void MakeReader(const std::string& path, void* storage)
{
    if (Sqwrap::MayScriptRead(path))
        new (storage) VFS::Reader(path);
    else
        new (storage) VFS::Reader();
}

bool EnterSection(VFS::Reader* reader, const std::string& name)
{
    return reader != nullptr && reader->EnterSection(name.c_str());
}

void LeaveSection(VFS::Reader* reader)
{
    if (reader != nullptr)
        reader->LeaveSection();
}

bool ResetSection(VFS::Reader* reader)
{
    return reader != nullptr && reader->ResetSection();
}

bool Attrib(VFS::Reader* reader, const std::string& name)
{
    if (reader == nullptr)
        return false;
    reader->lastResult = reader->Attrib(name.c_str());
    return reader->lastResult;
}

bool NamedTag(VFS::Reader* reader, const std::string& name)
{
    if (reader == nullptr)
        return false;
    reader->lastResult = reader->Tag(name.c_str());
    return reader->lastResult;
}

bool NextTag(VFS::Reader* reader)
{
    if (reader == nullptr)
        return false;
    reader->lastResult = reader->Tag();
    return reader->lastResult;
}

// The whole value text where the last attribute or tag put the stream; empty after a miss.
std::string Read(VFS::Reader* reader)
{
    std::string text;
    if (reader != nullptr && reader->lastResult)
        reader->SerializeValue(text);
    return text;
}

} // namespace

void RegisterScriptReader(Sqwrap::Host& host, const Sqwrap::Object& table)
{
    Sqwrap::ClassBinder<VFS::Reader> reader(host, table, "Reader");
    reader.Constructor(&MakeReader)
        .Method("enterSection", &EnterSection)
        .Method("leaveSection", &LeaveSection)
        .Method("resetSection", &ResetSection)
        .Method("attrib", &Attrib)
        .Overloads("tag", &NamedTag, &NextTag)
        .Method("read", &Read);
    reader.Finish();
}
