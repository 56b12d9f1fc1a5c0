#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Fw {

// The argument list of the program: at most kMaxArguments entries (the program path included),
// whose texts, each with a terminating zero, fit into kBufferBytes. Tokens are added in order;
// once the list is full nothing more is taken.
class CommandLineArgs {
public:
    static constexpr std::size_t kMaxArguments = 15;
    static constexpr std::size_t kBufferBytes = 512;

    // Takes one token: an empty token is dropped; a token that does not fit into what is left of
    // the buffer is cut to fit, and the list is full afterwards. False once the list is full.
    bool Add(std::string_view token);
    bool IsFull() const { return mFull; }
    const std::vector<std::string>& Get() const { return mArgs; }

private:
    std::vector<std::string> mArgs;
    std::size_t mUsed = 0;
    bool mFull = false;
};

// Splits a whole command line into arguments: white space separates tokens; a double quote
// switches quoting on and is not stored, and a second one switches it off and ends the token, so
// ab"c d"e gives the two arguments `abc d` and `e`; empty tokens ("") are dropped; the limits of
// CommandLineArgs apply and the rest of the line is ignored.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The same limits applied to an argument vector that the system has split already.
std::vector<std::string> LimitArguments(int argc, const char* const* argv);

} // namespace Fw
