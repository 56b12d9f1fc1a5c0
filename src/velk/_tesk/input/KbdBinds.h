#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velk {

// Turns key presses into commands. The properties files bind a key with modifiers, or a short
// typed sequence of characters, to an action; a key binding fires when its key is pressed with
// exactly its modifiers and its category is enabled, a sequence binding when its characters are
// typed with at most 800 ms between presses, starting after a longer pause.
//
// Key code: key × 65536 + modifiers × 256 + low byte. The key is a Windows virtual-key code (the
// platform layer translates its key events into them); the low byte is 0 in a parsed key
// description and holds the binding's order inside the table.
//
// Categories: a binding belongs to one of 32; only category 0 and the developer category 31 are
// ever enabled, and 31 fires only in developer mode. Sequence bindings fire whatever their
// category.
//
// Threads: main thread only.
class KbdBinds {
public:
    // Modifier bits. UP marks a key release, which OnKey never reports.
    static constexpr int kUp = 1;
    static constexpr int kShift = 2;
    static constexpr int kAlt = 4;
    static constexpr int kCtrl = 8;
    static constexpr int kMeta = 16;

    static constexpr int kDeveloperCategory = 31;
    // Characters kept of what was typed, and the longest pause (ms) inside a sequence.
    static constexpr int kMaxTyped = 8;
    static constexpr std::uint32_t kSequenceGapMs = 800;

    // What a binding does, shared by its key and its sequence entries.
    struct Action {
        // A category outside 0..31 gives an empty mask: the action never fires through a key.
        // Priority 100 or more orders first, 0 in the middle, -100 or less last.
        Action(std::string id, std::string info, int category, int priority, std::function<void()> command);

        // A later binding of the same key or sequence with the same id replaces this one.
        std::string id;
        // Description for people.
        std::string info;
        std::uint32_t categoryMask;
        // clamp(100 - priority, 0, 200): lower orders fire first.
        int order;
        std::function<void()> command;
    };
    using ActionPtr = std::shared_ptr<const Action>;

    // An action whose command emits a Velk::AppCommand with commandText on the program-wide
    // generator.
    static ActionPtr MakeCommandAction(
        std::string id, std::string info, int category, int priority, const std::string& commandText);

    // A key description such as "ctrl shift F5", "alt enter" or "~": words separated by white
    // space, each a modifier, a special key word or a key name (KeyNameToCode); ASCII case is
    // ignored. The last key word decides the key; modifiers accumulate. 0 when no key is named.
    static std::uint32_t ParseKeySpec(std::string_view text);

    // The virtual-key code of a name: a single character '0'..'Z' is its own code, '['..'`' its
    // code + 128; otherwise a Windows virtual-key name without its VK_ prefix (F5, NUMPAD7, SPACE).
    // 0 when unknown.
    static int KeyNameToCode(std::string_view name);

    // With an action: replaces the bindings of the same id for that key code (low byte ignored)
    // and for that sequence (ASCII case ignored) and adds the action to both that are given (code
    // not 0, sequence not empty). With a null action: removes every binding of that key code and
    // of that sequence.
    void AddBinding(const ActionPtr& action, std::uint32_t code, std::string_view sequence);

    // A key press with the modifiers held (kShift, kAlt, kCtrl, kMeta): runs the key bindings of
    // that key and modifiers in order, then records the key for sequences and runs the sequence
    // bindings that the typed text completes.
    void OnKey(int key, int modifiers);

private:
    // Calls the commands of a list taken before the first call, so that a command may change
    // the table (a command that reloads the properties rebinds every key).
    static void Run(const std::vector<ActionPtr>& actions);

    // The tick count (Plat::NowMs) of the previous OnKey.
    std::uint32_t mLastKeyTime = 0;
    // The characters typed recently, oldest first.
    char mTyped[kMaxTyped + 1] = {};
    int mTypedLength = 0;
    // Categories whose key bindings may fire (bit per category).
    std::uint32_t mEnabledCategories = 0;
    // Ascending by key code; equal codes in insertion order.
    std::multimap<std::uint32_t, ActionPtr> mByKey;
    // Keys are upper-case.
    std::multimap<std::string, ActionPtr> mBySequence;
};

// The program's key-binding table while `main` runs (it creates the table before the properties
// are read); null before and after.
KbdBinds* GetKbdBinds();
void SetKbdBinds(KbdBinds* binds);

} // namespace Velk
