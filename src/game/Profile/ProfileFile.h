#pragma once

#include "game/Profile/AtomicFile.h"

#include <string>

class ProfileRecord;

namespace VFS {
class IOArchive;
} // namespace VFS

// A player's profile file "<id>.xml": the root element "Profile" holding the tag "Signature" and
// then the record's field list.

// Inside the "Profile" section: the signature of the record as tag "Signature", then the record.
// The field list's result.
bool WriteSignedProfile(VFS::IOArchive& archive, ProfileRecord& record);

// Inside the "Profile" section: reads the signature and the record, and answers true only when the
// record was read whole and the signature of what was read equals the stored one.
bool ReadSignedProfile(VFS::IOArchive& archive, ProfileRecord& record);

// Files shorter than this are treated as damaged without being parsed.
inline constexpr std::size_t kMinProfileFileBytes = 100;

// Writes the record as a signed profile file at path (an engine path), atomically: on failure
// error names the file (with the system's reason where the system refused) and the old file stays.
// A record that would not read back (see SaverXml) is refused, so every file written here is one
// that ReadProfileFile accepts.
bool WriteProfileFile(const std::string& path, ProfileRecord& record, FileWriteError* error = nullptr);

// Reads the signed profile file at path into record, which holds its defaults. False when the file
// is missing, shorter than kMinProfileFileBytes, no XML, has no "Profile" root, or fails
// ReadSignedProfile; error then names the file and the reason, which is also written to the log
// once (an XML error by the XML reader).
bool ReadProfileFile(const std::string& path, ProfileRecord& record, std::string* error = nullptr);
