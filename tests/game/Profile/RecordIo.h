#pragma once

#include "velk/_tesk/archive/BinDumper.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"

#include <memory>
#include <sstream>
#include <string>

// Runs a record's field list in each of the three modes: into an XML document, out of one, and
// into the raw bytes of a signature dump.
namespace RecordIo {

// The XML text of the record saved as one element named item (the declaration left out).
template <class Record> std::string Save(Record record, const char* item = "R", bool* ok = nullptr)
{
    auto out = std::make_shared<std::ostringstream>();
    {
        VFS::SaverXml saver("profiles/test.xml", out);
        saver.EnterSection(item);
        const bool saved = record.Serialize(saver);
        if (ok != nullptr) {
            *ok = saved;
        }
        saver.LeaveSection();
    }
    std::string text = out->str();
    const std::size_t body = text.find("?>");
    return body == std::string::npos ? text : text.substr(text.find('<', body));
}

// The record loaded from xml, whose root element holds it; ok tells the field list's result.
template <class Record> Record Load(const std::string& xml, bool* ok = nullptr, Record record = Record())
{
    std::istringstream in(xml);
    VFS::LoaderXml loader(in, "profiles/test.xml");
    loader.EnterNextChild();
    const bool loaded = record.Serialize(loader);
    loader.LeaveSection();
    if (ok != nullptr) {
        *ok = loaded;
    }
    return record;
}

// The bytes of the record's dump as the signature makes it (archive named "?").
template <class Record> std::string Dump(Record record)
{
    VFS::BinDumper dumper;
    dumper.SetName("?");
    record.Serialize(dumper);
    return dumper.GetBytes();
}

// The record saved and loaded back.
template <class Record> Record RoundTrip(const Record& record, bool* ok = nullptr)
{
    return Load<Record>(Save(record), ok);
}

} // namespace RecordIo
