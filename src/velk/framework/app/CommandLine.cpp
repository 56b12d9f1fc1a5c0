/*
 * Cuts a command line, or an argument vector already split, into a bounded list of arguments. Both
 * ways feed their tokens in order to CommandLineArgs::Add, which alone enforces the limits, and
 * both stop reading once it reports the list full.
 */
#include "velk/framework/app/CommandLine.h"

namespace Fw {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

bool CommandLineArgs::Add(std::string_view token)
{
    if (mFull)
        return false;
    if (token.empty())
        return true;
    // Each text takes its length plus a terminating zero; a cut token ends the list.
    const std::size_t room = kBufferBytes - mUsed - 1;
    if (token.size() > room) {
        token = token.substr(0, room);
        mFull = true;
    }
    if (!token.empty()) {
        mArgs.emplace_back(token);
        mUsed += token.size() + 1;
    }
    // One byte left holds only a terminator, so 511 used bytes count as full; this also keeps the
    // room computed above from wrapping below zero. With 500 bytes used, 11 characters still fit.
    if (mArgs.size() >= kMaxArguments || mUsed >= kBufferBytes - 1)
        mFull = true;
    return !mFull;
}

std::vector<std::string> SplitCommandLine(std::string_view line)
{
    CommandLineArgs args;
    std::size_t i = 0;
    while (i < line.size() && !args.IsFull()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        std::string token;
        bool quoting = false;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                if (quoting)
                    break;
                quoting = true;
            } else if (!quoting && IsBlank(c)) {
                break;
            } else {
                token += c;
            }
        }
        // Blanks at the end of the line give an empty token, which Add drops.
        args.Add(token);
    }
    return args.Get();
}

std::vector<std::string> LimitArguments(int argc, const char* const* argv)
{
    CommandLineArgs args;
    for (int i = 0; i < argc && argv[i] != nullptr && args.Add(argv[i]); ++i) { }
    return args.Get();
}

} // namespace Fw
