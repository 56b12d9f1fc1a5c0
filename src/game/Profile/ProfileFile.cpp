/*
 * Writes and reads a player's record as XML together with a signature computed from the record
 * itself. Writing builds the whole text in memory and hands it to the atomic writer only after the
 * saver has closed without an error. Reading checks size, XML, root element and signature in that
 * order and stops at the first that fails. Both directions must keep the signature ahead of the
 * record.
 */
#include "game/Profile/ProfileFile.h"

#include "game/Profile/AtomicFile.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileSignature.h"
#include "velk/_tesk/archive/FieldList.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"
#include "velk/_tesk/vfs/ContentLimit.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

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

// A reason to refuse a file, written to the log (the XML reader logs its own reasons).
bool Refuse(std::string* error, const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << "\n";
    return Fail(error, text);
}

} // namespace

bool WriteSignedProfile(VFS::IOArchive& archive, ProfileRecord& record)
{
    // Computed from the values in memory, so the record must not change between this line and
    // Serialize.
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
    // The record is already filled when the signatures are compared, so after false it may hold
    // values from the file.
    return read && ComputeProfileSignature(record) == stored;
}

bool WriteProfileFile(const std::string& path, ProfileRecord& record, FileWriteError* error)
{
    auto text = std::make_shared<std::ostringstream>();
    bool written = false;
    std::string refused;
    {
        VFS::SaverXml saver(path, text, "ascii");
        saver.EnterSection("Profile");
        written = WriteSignedProfile(saver, record);
        saver.LeaveSection();
        // Close stands left of && so that it runs even when the record has failed.
        written = saver.Close() && written;
        refused = saver.GetErrorText();
    }
    if (!written) {
        if (error != nullptr) {
            *error = { "Profile " + ShownPath(path) + ": the record could not be written"
                    + (refused.empty() ? "" : ": " + refused),
                {} };
        }
        return false;
    }
    return WriteFileAtomically(path, text->str(), error);
}

bool ReadProfileFile(const std::string& path, ProfileRecord& record, std::string* error)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes, VFS::kMaxContentFileBytes)) {
        return Refuse(error, "Profile " + ShownPath(path) + ": cannot be read");
    }
    if (bytes.size() < kMinProfileFileBytes) {
        return Refuse(error, "Profile " + ShownPath(path) + ": too short");
    }
    std::istringstream in(bytes);
    // A damaged profile is the player's, not the content's: the caller sets it aside and says so.
    VFS::LoaderXml loader;
    loader.LeaveFaultToCaller();
    loader.Open(in, path);
    if (loader.HasError()) {
        // Fail and not Refuse: the loader has logged this fault itself, and Refuse would log it a
        // second time.
        return Fail(error, loader.GetErrorText());
    }
    VFS::SectionScope root(loader, "Profile");
    if (!root) {
        return Refuse(error, "Profile " + ShownPath(path) + ": no \"Profile\" element");
    }
    if (!ReadSignedProfile(loader, record)) {
        return Refuse(error,
            "Profile " + ShownPath(path)
                + ": wrong version, missing values, a count past the entries that follow it, or a "
                  "signature that does not match");
    }
    return true;
}
