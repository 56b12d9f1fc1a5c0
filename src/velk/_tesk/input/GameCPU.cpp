#include "velk/_tesk/input/GameCPU.h"

#include "velk/_tesk/input/AppCommand.h"
#include "velk/core/Debug.h"
#include "velk/core/Events.h"
#include "velk/core/TextUtils.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Tesk {

namespace {

GameCPU* gGameCPU = nullptr;

// A node's link: 0 for a leaf without handler, 1..255 for its first child, kHandlerLink + i for
// handler i. Node indices therefore stay below 256; every handler sits on a node of its own, so
// handler indices stay far below the int16 link's limit.
constexpr int kHandlerLink = 256;
constexpr std::size_t kMaxNodes = 256;

// text begins with the first length characters of fragment, ASCII case ignored.
bool BeginsWith(const char* text, const std::string& fragment, int length)
{
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\0' || FoldAscii(text[i]) != FoldAscii(fragment[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

void LogRefused(const char* name, const char* why)
{
    // Log messages are cut at 256 characters: the reason must fit after the name.
    constexpr std::size_t kShownName = 80;
    std::string shown(name);
    if (shown.size() > kShownName) {
        shown.resize(kShownName);
        shown += "...";
    }
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Developer command \"" << shown << "\" not registered: " << why << "\n";
}

} // namespace

class GameCPU::Impl final : public Subscriber<Velk::AppCommand> {
public:
    Impl()
    {
        nodes.reserve(32);
        handlers.reserve(32);
        nodes.push_back(Node { "", 0, 0, 1 });
        nodes.push_back(Node { "cm:", 3, 0, 0 });
        Generator<Velk::AppCommand>::Instance().Subscribe(this, 0);
    }

    ~Impl() override { UnsubscribeAll(); }

    void OnEvent(Velk::AppCommand& event) override { Execute(event.command.c_str()); }

    // The node of text: an existing one when the text ends at a node or reaches a handler,
    // otherwise a new leaf holding the unmatched rest. -1 when the trie is full.
    int Insert(const char* text)
    {
        const char* cursor = text;
        const auto [reached, deepest] = Search(cursor);
        // A text that ends where a node ends names that node. Never adding an empty fragment keeps
        // such a node from matching every text below its parent.
        if (*cursor == '\0' || (reached && HasHandler(nodes[deepest]))) {
            return deepest;
        }
        if (nodes.size() >= kMaxNodes) {
            LogRefused(text, "the command table is full (256 name fragments)");
            return -1;
        }
        const std::size_t length = std::strlen(cursor);
        if (length > INT16_MAX) {
            LogRefused(text, "the name is too long");
            return -1;
        }
        const int index = static_cast<int>(nodes.size());
        Node& parent = nodes[deepest];
        // Newer siblings are tried first.
        Node node { cursor, static_cast<std::int16_t>(length), parent.link, 0 };
        parent.link = static_cast<std::int16_t>(index);
        nodes.push_back(std::move(node));
        return index;
    }

    void Add(const char* name, Handler handler)
    {
        const int index = Insert(name);
        if (index < 0) {
            return;
        }
        Node& node = nodes[static_cast<std::size_t>(index)];
        if (HasHandler(node)) {
            handlers[static_cast<std::size_t>(node.link - kHandlerLink)] = std::move(handler);
        } else if (node.link != 0) {
            LogRefused(name, "other commands are registered below this name");
        } else {
            node.link = static_cast<std::int16_t>(kHandlerLink + static_cast<int>(handlers.size()));
            handlers.push_back(std::move(handler));
        }
    }

    void Execute(const char* text)
    {
        const char* cursor = text;
        const auto [reached, deepest] = Search(cursor);
        // Handlers are copied before the call: a handler may register commands, which can move the
        // stored ones.
        if (reached && HasHandler(nodes[deepest])) {
            const Handler handler = handlers[static_cast<std::size_t>(nodes[deepest].link - kHandlerLink)];
            if (handler) {
                handler(cursor);
            }
            return;
        }
        const Handler fallback = cursor == text ? noMatchHandler : partialHandler;
        if (fallback) {
            fallback(text);
        }
    }

    Handler noMatchHandler;
    Handler partialHandler;

private:
    struct Node {
        // A fragment of command names.
        std::string text;
        // Characters of text compared.
        std::int16_t length;
        // The next sibling; 0 for none.
        std::int16_t next;
        // See kHandlerLink.
        std::int16_t link;
    };

    struct Found {
        // The walk stopped at a leaf (with or without handler).
        bool reached;
        // The last node whose fragment matched; 0 (the root) when none did.
        int deepest;
    };

    static bool HasHandler(const Node& node) { return node.link >= kHandlerLink; }

    // Walks the trie along text, moving cursor over every matched fragment.
    Found Search(const char*& cursor) const
    {
        int index = nodes[0].link;
        int deepest = 0;
        while (index != 0) {
            const Node& node = nodes[static_cast<std::size_t>(index)];
            if (BeginsWith(cursor, node.text, node.length)) {
                deepest = index;
                cursor += node.length;
                if (node.link == 0 || HasHandler(node)) {
                    return { true, deepest };
                }
                index = node.link;
            } else {
                index = node.next;
            }
        }
        return { false, deepest };
    }

    // Index 0 is the root, whose link is its first child.
    std::vector<Node> nodes;
    std::vector<Handler> handlers;
};

GameCPU::GameCPU()
    : mImpl(std::make_unique<Impl>())
{
}

GameCPU::~GameCPU() = default;

int GameCPU::AddCommandGroup(const char* prefix)
{
    return prefix != nullptr ? mImpl->Insert(prefix) : -1;
}

void GameCPU::AddCommand(const char* name, Handler handler)
{
    if (name == nullptr) {
        mImpl->partialHandler = std::move(handler);
    } else if (*name == '\0') {
        mImpl->noMatchHandler = std::move(handler);
    } else {
        mImpl->Add(name, std::move(handler));
    }
}

void GameCPU::AddCommandFn(const char* name, void (*function)())
{
    Handler handler;
    if (function != nullptr) {
        handler = [function](const char*) { function(); };
    }
    AddCommand(name, std::move(handler));
}

GameCPU* GetGameCPU()
{
    return gGameCPU;
}

void SetGameCPU(GameCPU* registry)
{
    gGameCPU = registry;
}

} // namespace Tesk
