/*
 * Tests the parser's final state for one fault after another and returns the first that applies.
 */
#include "game/Misc/XmlFileFault.h"

#include "velk/core/PathUtils.h"

std::string DescribeXmlFileFault(const Fw::XMLParser& parser, bool sawElement)
{
    const std::string file = ShownPath(parser.GetFileName());
    const std::string line = " (line " + std::to_string(parser.GetCurrentLineNum()) + "): ";
    // Asked first, because a syntax error can also leave elements open and would then read as a
    // cut file.
    if (parser.HasFailed())
        return file + line + parser.GetErrorText();
    if (parser.GetSection().GetDepth() > 0)
        return file + line + "the file ends inside the element " + parser.GetSection().GetPath()
            + ": it is cut short, and what came after the cut is missing";
    if (!sawElement)
        return file + ": holds no element: the file is empty or damaged";
    return {};
}
