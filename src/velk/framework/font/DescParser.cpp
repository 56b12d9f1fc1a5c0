/*
 * Reads descriptor text in two passes. ParseFile cuts the stream into commands at each ';' outside
 * quotes, and ParseCommandText splits one command into a tree of tokens and lists, then stores a
 * Define itself or hands the tree to ExecuteCommand. Names inside lists are replaced while the
 * list is being split, so a definition has to come before the lists that use it. Other parameters
 * stay as written until a command reads them through ResolveName or the getters built on it. Node
 * counts and depths are kept up to date in the tree, which makes the size limits cheap to check
 * before anything grows.
 */
#include "velk/framework/font/DescParser.h"

#include "velk/_tesk/vfs/PakInterface.h"
#include "velk/core/TextUtils.h"

#include <algorithm>

namespace Fw {

namespace {

bool IsQuote(char c)
{
    return c == '\'' || c == '"';
}

// The reader's message for a command's result code; null where it has none.
const char* ResultMessage(int result)
{
    // ResultFailed falls to the default: its cause was already reported, and a null here keeps
    // ParseFile from reporting over it.
    switch (result) {
    case DescParser::ResultParameterCount:
        return "Invalid Number of Parameters";
    case DescParser::ResultParameterFormat:
        return "Invalid Parameters Format";
    case DescParser::ResultSizeMismatch:
        return "Size Mismatch";
    case DescParser::ResultParsingError:
        return "Parsing Error";
    case DescParser::ResultMissingCommand:
        return "Missing Command";
    case DescParser::ResultUnknownCommand:
        return "Unlnown Command";
    default:
        return nullptr;
    }
}

constexpr const char* kTooLarge = "List Too Large";

} // namespace

std::unique_ptr<DataElement> SingleDataElement::Clone() const
{
    return std::make_unique<SingleDataElement>(*this);
}

// Deep copy, so a definition and the lists it is copied into never share items. The counts are
// taken over as they are because the copied items are identical.
std::unique_ptr<DataElement> ListDataElement::Clone() const
{
    auto copy = std::make_unique<ListDataElement>();
    copy->mItems.reserve(mItems.size());
    for (const auto& item : mItems)
        copy->mItems.push_back(item->Clone());
    copy->mNodeCount = mNodeCount;
    copy->mDepth = mDepth;
    return copy;
}

// Counts include the list itself: a new list starts at 1 node and depth 1, and appending two
// tokens gives 3 nodes, still depth 1, since a token has depth 0.
void ListDataElement::Append(std::unique_ptr<DataElement> item)
{
    mNodeCount += item->NodeCount();
    mDepth = std::max(mDepth, item->Depth() + 1);
    mItems.push_back(std::move(item));
}

void ListDataElement::Replace(std::size_t i, std::unique_ptr<DataElement> item)
{
    // Must be read before the old item is overwritten. Only an item that reached the list's full
    // depth can make the list shallower when it goes; then all items are looked at again,
    // otherwise comparing with the new item is enough.
    const bool mayShrink = mItems[i]->Depth() + 1 == mDepth;
    // For example, replacing one token of a 3-node list by a list of 3 nodes gives 3 - 1 + 3 = 5.
    mNodeCount = mNodeCount - mItems[i]->NodeCount() + item->NodeCount();
    mItems[i] = std::move(item);
    if (mayShrink)
        Recount();
    else
        mDepth = std::max(mDepth, mItems[i]->Depth() + 1);
}

void ListDataElement::Recount()
{
    mNodeCount = 1;
    mDepth = 1;
    for (const auto& item : mItems) {
        mNodeCount += item->NodeCount();
        mDepth = std::max(mDepth, item->Depth() + 1);
    }
}

// Keeps just the latest message. It is virtual, so a derived reader can collect the messages
// instead.
void DescParser::ReportError(const std::string& message)
{
    mErrorText = message;
}

// A small state machine over single characters. A file that cannot be opened returns false with an
// empty error text. Definitions are not cleared here, so those from an earlier file or command
// stay in force.
bool DescParser::ParseFile(const std::string& path)
{
    mErrorText.clear();
    mCommandText.clear();
    PakFile* file = PakFOpen(path.c_str(), "r");
    if (!file)
        return false;

    int line = 1;
    bool lineStart = true; // at the start of a line or of a command: blanks are skipped
    bool comment = false;
    bool heldBackslash = false; // a backslash inside quotes waits for the character after it
    char quote = 0; // the quote character of the open quoted stretch
    for (;;) {
        const int ch = PakFGetC(file);
        const bool atEnd = ch < 0;
        bool commandEnds = atEnd;
        if (!atEnd) {
            const char c = char(ch);
            // Dropping carriage returns leaves '\n' as the one line end to handle; SplitList does
            // not count '\r' as a separator, so it would become part of a token.
            if (c == '\r')
                continue;
            if (c == '\n')
                ++line;
            if (comment) {
                if (c == '\n') {
                    comment = false;
                    lineStart = true;
                }
                continue;
            }
            // Applies after a line end and after a ';', so a '#' later in a line is ordinary text.
            // It holds inside an open quote too: the leading blanks of a continued line are
            // dropped there.
            if (lineStart) {
                if (c == ' ' || c == '\t' || c == '\n')
                    continue;
                lineStart = false;
                if (c == '#') {
                    comment = true;
                    continue;
                }
            }
            // Taken at the first character of the command, so an error in a command that spans
            // several lines is reported at the line where it starts.
            if (mCommandText.empty() && !heldBackslash)
                mCommandLine = c == '\n' ? line - 1 : line;
            // The pair is passed on whole and the character is not examined, so an escaped quote
            // does not close the text here. SplitList removes the backslash later. For example, in
            // 'a\'b;c' the quote stays open up to the last character and the ';' does not end the
            // command.
            if (heldBackslash) {
                mCommandText += '\\';
                mCommandText += c;
                heldBackslash = false;
            } else if (quote) {
                if (c == '\\')
                    heldBackslash = true;
                else {
                    if (c == quote)
                        quote = 0;
                    mCommandText += c;
                }
            } else if (IsQuote(c)) {
                quote = c;
                mCommandText += c;
            } else if (c == ';') {
                commandEnds = true;
            } else {
                mCommandText += c;
            }
            if (c == '\n')
                lineStart = true;
        }
        if (!commandEnds)
            continue;
        // The file ended right after a backslash inside quotes. The quote is still open, so the
        // splitter will report it as unterminated.
        if (heldBackslash) {
            mCommandText += '\\';
            heldBackslash = false;
        }
        // Empty text, from a doubled ';' or from blanks after the last one, is not a command. The
        // last command of a file needs no ';' because the end of the file also ends it.
        if (!mCommandText.empty()) {
            const int result = ParseCommandText(mCommandText);
            if (result != ResultDone) {
                if (const char* message = ResultMessage(result))
                    ReportError(message);
                PakFClose(file);
                return false;
            }
            mCommandText.clear();
        }
        if (atEnd)
            break;
        lineStart = true;
    }
    PakFClose(file);
    return true;
}

// Define is handled here and never reaches ExecuteCommand. All other commands arrive there with
// lists already resolved but with top-level tokens raw, quotes included.
int DescParser::ParseCommandText(const std::string& text)
{
    ListDataElement command;
    std::size_t position = 0;
    if (!SplitTokens(text, command, false, position))
        return ResultParsingError;
    if (command.Size() == 0)
        return ResultDone;
    if (command.At(0).IsList())
        return ResultMissingCommand;
    if (EqualNoCase(static_cast<const SingleDataElement&>(command.At(0)).mText, "Define")) {
        if (command.Size() != 3)
            return ResultParameterCount;
        if (command.At(1).IsList())
            return ResultParameterFormat;
        const std::string& name = static_cast<const SingleDataElement&>(command.At(1)).mText;
        // Names that look like numbers or quoted texts are refused, so ResolveName and
        // ResolveListNames can never mistake a literal for a name.
        if (IsLiteral(name))
            return ResultParameterFormat;
        // Stored as a copy because the command tree dies at the end of this call. The upper-case
        // key makes names case-insensitive, and a second Define of a name replaces the first.
        mDefinitions[ToUpper(name)] = command.At(2).Clone();
        return ResultDone;
    }
    return ExecuteCommand(command);
}

bool DescParser::SplitTokens(
    const std::string& text, ListDataElement& target, bool insideList, std::size_t& position)
{
    return SplitList(text, target, insideList, position, insideList ? 1 : 0);
}

// Recursive descent with position shared by all levels: a nested call consumes text up to and
// including its ')', and the caller goes on behind it. Each nested list is resolved before it is
// appended, so names are replaced from the innermost list outwards.
bool DescParser::SplitList(
    const std::string& text, ListDataElement& target, bool insideList, std::size_t& position, int depth)
{
    SingleDataElement* token = nullptr; // the token being read; null after a separator
    char quote = 0;
    // Creates the token on its first character, so runs of separators produce no empty elements.
    // The raw pointer stays valid while the target grows, since the list holds its items by
    // pointer.
    auto extend = [&](char c) {
        if (!token) {
            if (target.NodeCount() + 1 > kMaxNodes) {
                ReportError(kTooLarge);
                return false;
            }
            auto element = std::make_unique<SingleDataElement>();
            token = element.get();
            target.Append(std::move(element));
        }
        token->mText += c;
        return true;
    };

    while (position < text.size()) {
        const char c = text[position++];
        // The character after a backslash is taken literally, in or out of quotes, so it can be a
        // separator, a bracket or a quote. A backslash at the very end of the text is ignored.
        if (c == '\\') {
            if (position < text.size() && !extend(text[position++]))
                return false;
            continue;
        }
        if (quote) {
            // Closing the quote does not end the token; only a separator does. That keeps 'it''s'
            // one token, with its quote characters left for Unquote.
            if (c == quote)
                quote = 0;
            if (!extend(c))
                return false;
            continue;
        }
        if (IsQuote(c)) {
            quote = c;
            if (!extend(c))
                return false;
            continue;
        }
        if (c == ')') {
            if (insideList)
                return true;
            ReportError("Unexpected List End");
            return false;
        }
        if (c == '(') {
            // A list must be separated from a token before it: "Size (1 2)" reads as two elements,
            // "Size(1 2)" fails.
            if (token) {
                ReportError("Unexpected List Start");
                return false;
            }
            // Checked before recursing, which is what bounds the stack use.
            if (depth + 1 > kMaxDepth) {
                ReportError(kTooLarge);
                return false;
            }
            auto nested = std::make_unique<ListDataElement>();
            if (!SplitList(text, *nested, true, position, depth + 1) || !ResolveListNames(*nested))
                return false;
            if (target.NodeCount() + nested->NodeCount() > kMaxNodes) {
                ReportError(kTooLarge);
                return false;
            }
            target.Append(std::move(nested));
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == ',') {
            token = nullptr;
            continue;
        }
        if (!extend(c))
            return false;
    }
    if (quote == '\'') {
        ReportError("Unterminated Single Quotes");
        return false;
    }
    if (quote == '"') {
        ReportError("Unterminated Double Quotes");
        return false;
    }
    if (insideList) {
        ReportError("Unterminated List");
        return false;
    }
    return true;
}

// Works on one level only: nested lists were resolved when they were split, and a value put in for
// a name is not examined again.
bool DescParser::ResolveListNames(ListDataElement& list)
{
    for (std::size_t i = 0; i < list.Size(); ++i) {
        if (list.At(i).IsList())
            continue;
        auto& item = static_cast<SingleDataElement&>(list.At(i));
        if (item.mText.empty())
            continue;
        if (IsQuote(item.mText[0])) {
            item.mText = Unquote(item.mText);
            continue;
        }
        if (IsLiteral(item.mText))
            continue;
        auto definition = mDefinitions.find(ToUpper(item.mText));
        if (definition == mDefinitions.end()) {
            ReportError("Unable to Dereference \"" + item.mText + "\"");
            return false;
        }
        const DataElement& value = *definition->second;
        // The token being replaced counts as one node, hence the - 1. Testing before the copy
        // keeps definitions built from other definitions from growing past the limit.
        if (list.NodeCount() - 1 + value.NodeCount() > kMaxNodes || value.Depth() + 1 >= kMaxDepth) {
            ReportError(kTooLarge);
            return false;
        }
        list.Replace(i, value.Clone());
    }
    return true;
}

// Looks up one step only: a definition whose value is itself a name yields that name. The result
// may point into mDefinitions, so it must not be kept past a new Define of the same name.
const DataElement* DescParser::ResolveName(const DataElement* element) const
{
    if (!element || element->IsList())
        return element;
    auto definition = mDefinitions.find(ToUpper(static_cast<const SingleDataElement*>(element)->mText));
    return definition == mDefinitions.end() ? element : definition->second.get();
}

const ListDataElement* DescParser::GetListParameter(const DataElement* element) const
{
    const DataElement* resolved = ResolveName(element);
    return resolved && resolved->IsList() ? static_cast<const ListDataElement*>(resolved) : nullptr;
}

bool DescParser::GetTextParameter(const DataElement* element, std::string& text) const
{
    const DataElement* resolved = ResolveName(element);
    if (!resolved || resolved->IsList())
        return false;
    const std::string& raw = static_cast<const SingleDataElement*>(resolved)->mText;
    text = !raw.empty() && IsQuote(raw[0]) ? Unquote(raw) : raw;
    return true;
}

// The list is cleared first and filled as it is read, so after a false caused by a nested list it
// holds the items before that one. If the parameter is no list at all, strings is left untouched.
bool DescParser::ListToStrings(const DataElement* element, std::vector<std::string>& strings) const
{
    const ListDataElement* list = GetListParameter(element);
    if (!list)
        return false;
    strings.clear();
    for (std::size_t i = 0; i < list->Size(); ++i) {
        if (list->At(i).IsList())
            return false;
        strings.push_back(static_cast<const SingleDataElement&>(list->At(i)).mText);
    }
    return true;
}

// Fails and fills in the same way as ListToStrings, and also stops at the first token that is not
// an integer.
bool DescParser::ListToInts(const DataElement* element, std::vector<int>& ints) const
{
    const ListDataElement* list = GetListParameter(element);
    if (!list)
        return false;
    ints.clear();
    for (std::size_t i = 0; i < list->Size(); ++i) {
        int value = 0;
        if (list->At(i).IsList()
            || !StringToInt(static_cast<const SingleDataElement&>(list->At(i)).mText, value))
            return false;
        ints.push_back(value);
    }
    return true;
}

bool DescParser::IsLiteral(std::string_view text)
{
    if (text.empty())
        return false;
    const char c = text[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || IsQuote(c);
}

std::string DescParser::Unquote(std::string_view text)
{
    if (text.empty() || !IsQuote(text[0]))
        return std::string(text);
    const char quote = text[0];
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Looks at the source text, not the result: in 'it''s' the quote after t is dropped, and
        // the next one is kept because a quote precedes it.
        if (text[i] == quote && !(i > 0 && text[i - 1] == quote))
            continue;
        result += text[i];
    }
    return result;
}

} // namespace Fw
