#pragma once

#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileSignature.h"
#include "velk/_tesk/archive/FieldList.h"
#include "velk/_tesk/archive/LoaderXml.h"

#include <sstream>
#include <string>

// The text of a profile file with its signature replaced by the one of the record as the reader
// reads it, whether or not the reader then accepts it: a file edited and signed again by someone
// who has the program.
inline std::string Resigned(const std::string& text)
{
    std::istringstream in(text);
    VFS::LoaderXml loader(in, "forged.xml");
    VFS::SectionScope root(loader, "Profile");
    std::string stored;
    VFS::SerializeTag(loader, "Signature", stored);
    ProfileRecord record;
    record.Serialize(loader);
    std::string resigned = text;
    const std::string from = "<Signature>" + stored + "</Signature>";
    resigned.replace(
        resigned.find(from), from.size(), "<Signature>" + ComputeProfileSignature(record) + "</Signature>");
    return resigned;
}
