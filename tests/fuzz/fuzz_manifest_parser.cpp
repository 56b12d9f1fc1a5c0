// Feeds arbitrary bytes to the streaming XML parser, item by item, and to the string-table loader
// that reads through it. The bytes are served from memory by a chain member in front of stdio.
#include "FuzzLog.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/framework/resources/XmlParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kName = "fuzz/input.xml";

// Calls on files that this member did not open go on to the next member of the chain.
class MemoryMember : public PakInterface {
public:
    MemoryMember()
    {
        // The old head is kept before it is replaced; the other way round mNext would point to
        // this object and a forwarded call would never end.
        mNext = GetPakChainHead();
        SetPakChainHead(this);
    }

    // The bytes are borrowed, not copied, so they must outlive the reads made from them.
    void SetInput(const std::uint8_t* data, std::size_t size)
    {
        mData = data;
        mSize = size;
    }

    PakFile* FOpen(const char* path, const char* mode) override
    {
        if (std::string(path) != kName)
            return mNext->FOpen(path, mode);
        // A new record starts at position 0, so the second parser reads the same input from its
        // first byte.
        return new Record(this);
    }
    int FClose(PakFile* file) override
    {
        if (!Owns(file))
            return mNext->FClose(file);
        delete file;
        return 0;
    }
    int FGetC(PakFile* file) override
    {
        if (!Owns(file))
            return mNext->FGetC(file);
        Record& r = *static_cast<Record*>(file);
        // A byte 0xFF comes back as 255, so it is not taken for the end, which is -1.
        return r.pos < mSize ? mData[r.pos++] : -1;
    }

private:
    struct Record : PakFile {
        explicit Record(PakInterface* owner)
            : PakFile(owner)
        {
        }
        std::size_t pos = 0;
    };

    PakInterface* mNext = nullptr;
    const std::uint8_t* mData = nullptr;
    std::size_t mSize = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DropEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static, because the constructor links the object into the chain: a local one would leave the
    // chain pointing at a dead object.
    static MemoryMember member;
    member.SetInput(data, size);

    Fw::XMLParser parser;
    if (parser.OpenFile(kName)) {
        Fw::XMLElement element;
        while (parser.NextElement(element)) {
            // A name in the order list without an entry in the map stops the process, which the
            // fuzzer reports.
            for (const std::string& name : element.mAttributeOrder)
                if (element.mAttributes.count(name) == 0)
                    __builtin_trap();
        }
    }

    Fw::XMLParser tableParser;
    if (tableParser.OpenFile(kName)) {
        StringTable table;
        table.Load(tableParser);
        table.Get("#0");
        table.Get("#4294967296");
        table.Get("a");
    }
    return 0;
}
