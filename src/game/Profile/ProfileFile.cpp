#include "game/Profile/ProfileFile.h"

#include "game/Profile/AtomicFile.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileSignature.h"
#include "velk/_tesk/archive/FieldList.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"

#include <memory>
#include <sstream>

namespace {

bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

} // namespace

bool WriteSignedProfile(VFS::IOArchive& archive, ProfileRecord& record)
{
    std::string signature = ComputeProfileSignature(record);
    VFS::SerializeTag(archive, "Signature", signature);
    return record.Serialize(archive);
}

bool ReadSignedProfile(VFS::IOArchive& archive, ProfileRecord& record)
{
    std::string stored;
    if (!VFS::SerializeTag(archive, "Signature", stored)) {
        return false;
    }
    const bool read = record.Serialize(archive);
    return read && ComputeProfileSignature(record) == stored;
}

bool WriteProfileFile(const std::string& path, ProfileRecord& record, std::string* error)
{
    auto text = std::make_shared<std::ostringstream>();
    bool written = false;
    {
        VFS::SaverXml saver(path, text, "ascii");
        saver.EnterSection("Profile");
        written = WriteSignedProfile(saver, record);
        saver.LeaveSection();
        written = saver.Close() && written;
    }
    if (!written) {
        return Fail(error, "Profile " + path + ": the record could not be written");
    }
    return WriteFileAtomically(path, text->str(), error);
}

bool ReadProfileFile(const std::string& path, ProfileRecord& record, std::string* error)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, VFS::LoaderXml::kMaxDocumentBytes)) {
        return Fail(error, "Profile " + path + ": cannot be read");
    }
    if (bytes.size() < kMinProfileFileBytes) {
        return Fail(error, "Profile " + path + ": too short");
    }
    std::istringstream in(bytes);
    VFS::LoaderXml loader(in, path);
    if (loader.HasError()) {
        return Fail(error, loader.GetErrorText());
    }
    VFS::SectionScope root(loader, "Profile");
    if (!root) {
        return Fail(error, "Profile " + path + ": no \"Profile\" element");
    }
    if (!ReadSignedProfile(loader, record)) {
        return Fail(
            error, "Profile " + path + ": wrong version, missing values or a signature that does not match");
    }
    return true;
}
