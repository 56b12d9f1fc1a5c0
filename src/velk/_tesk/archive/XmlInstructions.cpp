/*
 * Walks a document from one '<' to the next and overwrites instructions in place, so the text
 * keeps its length; comments and CDATA sections are jumped over whole.
 */
#include "velk/_tesk/archive/XmlInstructions.h"

#include <algorithm>

namespace VFS {

namespace {

// The position after `end` searched from `from`, or the end of the text.
std::size_t After(const std::string& xml, std::size_t from, std::string_view end)
{
    const std::size_t at = xml.find(end, from);
    return at == std::string::npos ? xml.size() : at + end.size();
}

} // namespace

void BlankXmlInstructions(std::string& xml)
{
    std::size_t i = xml.find('<');
    while (i < xml.size()) {
        if (xml.compare(i, 4, "<!--") == 0) {
            i = After(xml, i + 4, "-->");
        } else if (xml.compare(i, 9, "<![CDATA[") == 0) {
            i = After(xml, i + 9, "]]>");
        } else if (xml.compare(i, 2, "<?") == 0) {
            // The search starts behind "<?", so the '?' of "<?>" cannot count as part of the end
            // marker too.
            const std::size_t end = xml.find("?>", i + 2);
            if (end == std::string::npos)
                return;
            std::replace_if(
                xml.begin() + static_cast<std::ptrdiff_t>(i),
                xml.begin() + static_cast<std::ptrdiff_t>(end + 2), [](char c) { return c != '\n'; }, ' ');
            i = end + 2;
        } else {
            ++i;
        }
        // When no '<' is left, npos ends the loop.
        i = xml.find('<', i);
    }
}

} // namespace VFS
