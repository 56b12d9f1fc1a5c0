#pragma once

#include <functional>
#include <memory>

namespace Tesk {

// The developer command registry: maps command texts such as "cm:level.jump" to handlers and runs
// every Velk::AppCommand emitted on the program-wide generator. Names are matched as prefixes
// without regard to ASCII case; whatever follows the matched name is the handler's argument text,
// so "cm:level.jump 3" calls the handler of "cm:level.jump" with " 3". A name registered with a
// handler also matches longer texts, and registering a longer name that begins with it replaces
// its handler.
//
// Names are kept in a trie of fragments below the group "cm:": each new group or name adds one
// fragment, the text that follows the longest registered beginning. The trie holds at most 256
// (the root and "cm:" included); a registration beyond that is refused and logged, as is a handler
// for a name that other names are registered below.
//
// One registry exists for the whole run (`main` creates it before the properties are read).
// Threads: main thread only, like every dispatch of Velk::AppCommand.
class GameCPU {
public:
    // Receives the text that follows the matched name (empty when nothing follows); the fallback
    // handlers receive the whole command text.
    using Handler = std::function<void(const char* arguments)>;
    class Impl;

    // Subscribes to the program-wide Velk::AppCommand generator (priority 0).
    GameCPU();
    ~GameCPU();
    GameCPU(const GameCPU&) = delete;
    GameCPU& operator=(const GameCPU&) = delete;

    // Makes prefix (such as "cm:level.") a node of its own, without handler, and returns its index;
    // the same prefix again returns the same index. -1 when refused or prefix is null.
    int AddCommandGroup(const char* prefix);

    // Registers handler under name, replacing the handler the name reaches already. A null name
    // sets the handler for texts that match a registered name only partly; an empty name the one
    // for texts that match nothing. Both do nothing until set.
    void AddCommand(const char* name, Handler handler);

    // Registers a handler that takes no argument.
    void AddCommandFn(const char* name, void (*function)());

private:
    std::unique_ptr<Impl> mImpl;
};

// The program's command registry while `main` runs; null before and after.
GameCPU* GetGameCPU();
void SetGameCPU(GameCPU* registry);

} // namespace Tesk
