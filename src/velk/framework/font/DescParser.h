#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Fw {

// One parsed value of a descriptor: a token or a list of values.
class DataElement {
public:
    virtual ~DataElement() = default;
    virtual std::unique_ptr<DataElement> Clone() const = 0;

    bool IsList() const { return mIsList; }
    // Elements in this value, itself included; lists add up their items.
    std::size_t NodeCount() const { return mNodeCount; }
    // 0 for a token, 1 + the deepest item for a list.
    int Depth() const { return mDepth; }

protected:
    explicit DataElement(bool isList)
        : mIsList(isList)
    {
    }
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = delete;

    const bool mIsList;
    std::size_t mNodeCount = 1;
    int mDepth = 0;
};

// A token. Quote characters stay in the text until the value is used.
class SingleDataElement : public DataElement {
public:
    explicit SingleDataElement(std::string text = {})
        : DataElement(false)
        , mText(std::move(text))
    {
    }
    std::unique_ptr<DataElement> Clone() const override;

    std::string mText;
};

// An ordered list of values.
class ListDataElement : public DataElement {
public:
    ListDataElement()
        : DataElement(true)
    {
    }
    std::unique_ptr<DataElement> Clone() const override;

    std::size_t Size() const { return mItems.size(); }
    const DataElement& At(std::size_t i) const { return *mItems[i]; }
    DataElement& At(std::size_t i) { return *mItems[i]; }
    void Append(std::unique_ptr<DataElement> item);
    // Puts item in place of item i.
    void Replace(std::size_t i, std::unique_ptr<DataElement> item);

private:
    void Recount();

    std::vector<std::unique_ptr<DataElement>> mItems;
};

// Reader of the descriptor command language. A file is a sequence of commands ended by ';'; a
// command is a list of elements separated by blanks or commas: tokens, quoted texts ('...' or
// "...") and parenthesised lists. Lines whose first non-blank character is '#' are comments.
// "Define NAME value" binds a name; names inside lists are replaced by their values when the list
// is read, other parameters are resolved by the command that reads them. A derived reader gives
// the commands their meaning (ExecuteCommand); the first command that fails ends the reading.
//
// Result codes of one command and the messages the reader reports for them:
//   0 done, 1 failed (already reported), 2 "Invalid Number of Parameters", 3 "Invalid Parameters
//   Format", 5 "Size Mismatch", 6 "Parsing Error", 7 "Missing Command", 8 "Unlnown Command".
//
// Lists nest at most kMaxDepth deep and a command's value holds at most kMaxNodes elements, so
// that neither deep nesting nor definitions that double each other can exhaust the stack or the
// memory; beyond that the command fails to parse.
class DescParser {
public:
    enum Result : int {
        ResultDone = 0,
        ResultFailed = 1,
        ResultParameterCount = 2,
        ResultParameterFormat = 3,
        ResultSizeMismatch = 5,
        ResultParsingError = 6,
        ResultMissingCommand = 7,
        ResultUnknownCommand = 8,
    };

    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxNodes = 1u << 20;

    DescParser() = default;
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    // Runs one command given as its list of elements (the command name first).
    virtual int ExecuteCommand(ListDataElement& command) = 0;
    // Keeps message as the error text.
    virtual void ReportError(const std::string& message);
    virtual ~DescParser() = default;

    // Reads and executes the whole file (through the Pak file layer); false when it cannot be
    // opened or a command fails.
    bool ParseFile(const std::string& path);
    // Splits and executes one command's text; a result code.
    int ParseCommandText(const std::string& text);
    // Splits text from position into elements appended to target, up to the ')' that closes the
    // list when insideList; position ends after what was read.
    bool SplitTokens(
        const std::string& text, ListDataElement& target, bool insideList, std::size_t& position);
    // Unquotes the quoted items of a freshly split list and replaces names by copies of their
    // definitions; false (reported) for an undefined name.
    bool ResolveListNames(ListDataElement& list);

    // The definition's value when element is a token naming one, else element itself.
    const DataElement* ResolveName(const DataElement* element) const;
    // The resolved element when it is a list, else null.
    const ListDataElement* GetListParameter(const DataElement* element) const;
    // The resolved element's unquoted text; false when it is a list.
    bool GetTextParameter(const DataElement* element, std::string& text) const;
    // The texts of a list parameter whose items are all tokens.
    bool ListToStrings(const DataElement* element, std::vector<std::string>& strings) const;
    // The values of a list parameter whose items are all integers.
    bool ListToInts(const DataElement* element, std::vector<int>& ints) const;

    // True for a text beginning with a digit, '-', '+' or a quote.
    static bool IsLiteral(std::string_view text);
    // Drops the quote characters of the kind that opens text, but keeps each one that directly
    // follows another ('it''s' reads it's); the other kind of quote is ordinary.
    static std::string Unquote(std::string_view text);

    const std::string& GetErrorText() const { return mErrorText; }
    // The line (from 1) on which the command being read or run began.
    int GetCommandLine() const { return mCommandLine; }

protected:
    std::string mCommandText;
    std::string mErrorText;
    std::map<std::string, std::unique_ptr<DataElement>> mDefinitions; // by upper-case name
    int mCommandLine = 0;

private:
    bool SplitList(
        const std::string& text, ListDataElement& target, bool insideList, std::size_t& position, int depth);
};

} // namespace Fw
