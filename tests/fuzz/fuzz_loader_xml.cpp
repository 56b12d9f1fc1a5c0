// Feeds arbitrary bytes to the XML reader and walks whatever it accepts through the archive
// protocol. Also checks the input check's promise: a document it accepts is never nested deeper
// than the reader's limit once parsed.

#include "FuzzLog.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/XmlInputCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Walks the tree with its own stack instead of recursion, so a deeply nested document cannot
// exhaust the call stack. Only elements add a level, and other nodes take their parent's depth: a
// document holding element a, with element b and some text inside it, gives 2.
int DocumentDepth(const TiXmlDocument& document)
{
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending { { &document, 0 } };
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
            pending.emplace_back(child, child->ToElement() != nullptr ? depth + 1 : depth);
        }
    }
    return deepest;
}

// Reads one place in the archive as six types in turn, whether or not the text suits them. The
// caller has already selected the value for the first read; Value() is called again before each
// later one.
void ReadValues(VFS::IOArchive& archive)
{
    VFS::ValueIOStream& stream = archive.GetValueStream();
    int number = 0;
    float real = 0.0f;
    bool flag = false;
    std::string text;
    std::vector<int> list;
    std::int32_t rect[4] = {};
    VFS::SerializeValue(stream, number);
    archive.Value();
    VFS::SerializeValue(stream, real);
    archive.Value();
    VFS::SerializeValue(stream, flag);
    archive.Value();
    VFS::SerializeValue(stream, list);
    archive.Value();
    VFS::SerializeValue(stream, rect);
    archive.Value();
    VFS::SerializeValue(stream, text);
}

void Walk(VFS::LoaderXml& archive, int depth)
{
    while (archive.EnterNextChild()) {
        for (const char* name : { "a", "id", "x", "size" }) {
            if (archive.Attrib(name)) {
                ReadValues(archive);
            }
        }
        archive.Value();
        ReadValues(archive);
        // At even depths the tag path is tried too, and the section is reset before going down
        // into the child.
        if (depth % 2 == 0) {
            archive.Tag("t");
            ReadValues(archive);
            archive.ResetSection();
        }
        Walk(archive, depth + 1);
        archive.LeaveSection();
    }
    archive.LeaveSection();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    DropEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The same limits as the reader's own constants, so the check and the reader are held to one
    // depth.
    const VFS::XmlInputLimits limits { VFS::LoaderXml::kMaxDepth, VFS::LoaderXml::kMaxValueBytes };
    if (VFS::CheckXmlInput(bytes, limits).empty()) {
        TiXmlDocument document;
        document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
        // Aborting makes the fuzzer keep the input as a crash.
        if (DocumentDepth(document) > limits.maxDepth) {
            std::abort();
        }
    }

    // The reader gets the bytes whether or not the check accepted them.
    std::istringstream input(bytes);
    VFS::LoaderXml archive(input, "fuzz/input.xml");
    // The error flag and the error text must agree: an error without a text aborts, and so does a
    // text without an error.
    if (archive.HasError() == archive.GetErrorText().empty()) {
        std::abort();
    }
    Walk(archive, 0);
    // Results are ignored on purpose of the loop's shape: 40 entries by name, found or not, are
    // followed by 40 leaves.
    for (int i = 0; i < 40; ++i) {
        archive.EnterSection("a");
        archive.Attrib("a");
    }
    for (int i = 0; i < 40; ++i) {
        archive.LeaveSection();
    }
    return 0;
}
