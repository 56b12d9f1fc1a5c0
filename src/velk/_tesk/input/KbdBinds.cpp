/*
 * Translates key descriptions into numeric codes, keeps actions in one multimap by key code and
 * one by typed sequence, and runs the matching ones on a key press. ParseKeySpec leaves the low
 * byte of a code clear and AddBinding puts the action's order there, so a single range scan in
 * OnKey finds the bindings of a key already sorted. For sequences OnKey collects recent presses in
 * a small buffer and looks up its whole content.
 */
#include "velk/_tesk/input/KbdBinds.h"

#include "platform/Clock.h"
#include "velk/_tesk/input/AppCommand.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/Events.h"

#include <algorithm>
#include <cstring>

namespace Velk {

namespace {

KbdBinds* gKbdBinds = nullptr;

struct KeyName {
    // Upper-case, because KeyNameToCode compares it with the upper-cased input.
    const char* name;
    int code;
};

// The Windows virtual-key names without their VK_ prefix, in the order in which they are tried.
constexpr KeyName kKeyNames[] = {
    { "UNKNOWN", 0 },
    { "LBUTTON", 1 },
    { "RBUTTON", 2 },
    { "CANCEL", 3 },
    { "MBUTTON", 4 },
    { "BACK", 8 },
    { "TAB", 9 },
    { "CLEAR", 12 },
    { "RETURN", 13 },
    { "SHIFT", 16 },
    { "CONTROL", 17 },
    { "MENU", 18 },
    { "PAUSE", 19 },
    { "CAPITAL", 20 },
    { "KANA", 21 },
    { "HANGEUL", 21 },
    { "HANGUL", 21 },
    { "JUNJA", 23 },
    { "FINAL", 24 },
    { "HANJA", 25 },
    { "KANJI", 25 },
    { "ESCAPE", 27 },
    { "CONVERT", 28 },
    { "NONCONVERT", 29 },
    { "ACCEPT", 30 },
    { "MODECHANGE", 31 },
    { "SPACE", 32 },
    { "PRIOR", 33 },
    { "NEXT", 34 },
    { "END", 35 },
    { "HOME", 36 },
    { "LEFT", 37 },
    { "UP", 38 },
    { "RIGHT", 39 },
    { "DOWN", 40 },
    { "SELECT", 41 },
    { "PRINT", 42 },
    { "EXECUTE", 43 },
    { "SNAPSHOT", 44 },
    { "INSERT", 45 },
    { "DELETE", 46 },
    { "HELP", 47 },
    { "LWIN", 91 },
    { "RWIN", 92 },
    { "APPS", 93 },
    { "NUMPAD0", 96 },
    { "NUMPAD1", 97 },
    { "NUMPAD2", 98 },
    { "NUMPAD3", 99 },
    { "NUMPAD4", 100 },
    { "NUMPAD5", 101 },
    { "NUMPAD6", 102 },
    { "NUMPAD7", 103 },
    { "NUMPAD8", 104 },
    { "NUMPAD9", 105 },
    { "MULTIPLY", 106 },
    { "ADD", 107 },
    { "SEPARATOR", 108 },
    { "SUBTRACT", 109 },
    { "DECIMAL", 110 },
    { "DIVIDE", 111 },
    { "F1", 112 },
    { "F2", 113 },
    { "F3", 114 },
    { "F4", 115 },
    { "F5", 116 },
    { "F6", 117 },
    { "F7", 118 },
    { "F8", 119 },
    { "F9", 120 },
    { "F10", 121 },
    { "F11", 122 },
    { "F12", 123 },
    { "F13", 124 },
    { "F14", 125 },
    { "F15", 126 },
    { "F16", 127 },
    { "F17", 128 },
    { "F18", 129 },
    { "F19", 130 },
    { "F20", 131 },
    { "F21", 132 },
    { "F22", 133 },
    { "F23", 134 },
    { "F24", 135 },
    { "NUMLOCK", 144 },
    { "SCROLL", 145 },
};

// Names this long or longer are no key names.
constexpr std::size_t kMaxKeyName = 11;

constexpr std::uint32_t kDeveloperBit = 1u << KbdBinds::kDeveloperCategory;

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Unlike std::isspace, this does not depend on the locale and is defined for negative char values.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string UpperCopy(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperAscii);
    return upper;
}

// word, upper-cased, is one of the names.
bool IsOneOf(const std::string& word, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&word](const char* name) { return word == name; });
}

} // namespace

// Priorities 100, 0 and -100 give the orders 0, 100 and 200, which fit the low byte of a key code.
// The subtraction is done in long long because 100 minus a very negative int would overflow.
KbdBinds::Action::Action(
    std::string id, std::string info, int category, int priority, std::function<void()> command)
    : id(std::move(id))
    , info(std::move(info))
    , categoryMask(category >= 0 && category <= kDeveloperCategory ? 1u << category : 0u)
    , order(static_cast<int>(std::clamp<long long>(100LL - priority, 0, 200)))
    , command(std::move(command))
{
}

KbdBinds::ActionPtr KbdBinds::MakeCommandAction(
    std::string id, std::string info, int category, int priority, const std::string& commandText)
{
    // The lambda owns a copy of the text, so the action may outlive the caller's string. Each run
    // builds a fresh event, since subscribers receive it by non-const reference and could change
    // it.
    return std::make_shared<const Action>(std::move(id), std::move(info), category, priority, [commandText] {
        AppCommand event { commandText };
        Tesk::Generator<AppCommand>::Instance().Emit(event);
    });
}

// For "ctrl shift F5" the modifiers become 8 | 2 = 10 and the key 116, so the result is 116 *
// 65536 + 10 * 256 = 0x740A00.
std::uint32_t KbdBinds::ParseKeySpec(std::string_view text)
{
    int key = 0;
    int modifiers = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < text.size() && !IsBlank(text[pos])) {
            ++pos;
        }
        // Only blanks were left at the end of the text.
        if (pos == start) {
            break;
        }
        const std::string_view word = text.substr(start, pos - start);
        // Modifier words are tested before the key table, so SHIFT, CONTROL and MENU set a bit
        // here although the table lists them as keys too.
        const std::string upper = UpperCopy(word);
        // Repeated modifier words set their bit once, so "ctrl ctrl F5" is still CTRL.
        if (upper == "UP") {
            modifiers |= kUp;
        } else if (IsOneOf(upper, { "ALT", "MENU", "OPT" })) {
            modifiers |= kAlt;
        } else if (IsOneOf(upper, { "SHIFT", "SHFT" })) {
            modifiers |= kShift;
        } else if (IsOneOf(upper, { "CTRL", "CONTROL" })) {
            modifiers |= kCtrl;
        } else if (IsOneOf(upper, { "META", "CMD" })) {
            modifiers |= kMeta;
        } else if (IsOneOf(upper, { "ENTER", "RETURN", "RET" })) {
            key = 13;
        } else if (word == "~") {
            // KeyNameToCode has no answer for '~': 126 lies above both of its character ranges.
            key = 192;
        } else if (IsOneOf(upper, { "ESC", "ESCAPE" })) {
            key = 27;
        } else if (IsOneOf(upper, { "BACK", "BACKSPACE" })) {
            key = 8;
        } else if (upper == "TAB") {
            key = 9;
        } else {
            // An unknown word sets the key back to 0, so "F5 foo" names no key at all.
            key = KeyNameToCode(word);
        }
    }
    if (key == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(key) * 65536u + static_cast<std::uint32_t>(modifiers) * 256u;
}

int KbdBinds::KeyNameToCode(std::string_view name)
{
    // The longest names in the table, such as NONCONVERT, have 10 characters and still pass.
    if (name.size() >= kMaxKeyName) {
        return 0;
    }
    const std::string upper = UpperCopy(name);
    if (upper.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(upper[0]);
        if (c >= '0' && c <= 'Z') {
            return c;
        }
        if (c >= '[' && c <= '`') {
            // '[' is 91 and gives 219, its virtual-key code on a US keyboard.
            return c + 128;
        }
    }
    for (const KeyName& entry : kKeyNames) {
        if (upper == entry.name) {
            return entry.code;
        }
    }
    return 0;
}

void KbdBinds::AddBinding(const ActionPtr& action, std::uint32_t code, std::string_view sequence)
{
    if (code != 0) {
        // The range base..base | 0xFF covers one key with one set of modifiers in every order:
        // 0x740A00 to 0x740AFF for ctrl shift F5. The whole range is searched because the binding
        // being replaced may have had another priority.
        const std::uint32_t base = code & ~0xFFu;
        auto it = mByKey.lower_bound(base);
        const auto last = mByKey.upper_bound(base | 0xFFu);
        if (action == nullptr) {
            mByKey.erase(it, last);
        } else {
            while (it != last) {
                // Erasing from a multimap invalidates only the erased iterator, so last stays
                // usable.
                it = it->second->id == action->id ? mByKey.erase(it) : std::next(it);
            }
            mByKey.emplace(base + static_cast<std::uint32_t>(action->order), action);
        }
    }
    if (!sequence.empty()) {
        const std::string upper = UpperCopy(sequence);
        auto [it, last] = mBySequence.equal_range(upper);
        if (action == nullptr) {
            mBySequence.erase(it, last);
        } else {
            while (it != last) {
                it = it->second->id == action->id ? mBySequence.erase(it) : std::next(it);
            }
            // Actions on the same sequence run in the order they were added; their priority has no
            // effect here.
            mBySequence.emplace(upper, action);
        }
    }
}

void KbdBinds::OnKey(int key, int modifiers)
{
    const std::uint32_t now = Plat::NowMs();
    // Unsigned subtraction stays right when the tick count wraps: from 4294967196 to 100 it gives
    // 200.
    const std::uint32_t elapsed = now - mLastKeyTime;
    mLastKeyTime = now;

    mEnabledCategories |= 1u | kDeveloperBit;
    const std::uint32_t mask = gDeveloperMode ? mEnabledCategories : mEnabledCategories & ~kDeveloperBit;

    // Values outside these ranges would spill into the neighbouring fields of the code and match
    // another key's bindings.
    if (key >= 0 && key <= 0xFFFF && modifiers >= 0 && modifiers <= 0xFF) {
        const std::uint32_t base
            = static_cast<std::uint32_t>(key) * 65536u + static_cast<std::uint32_t>(modifiers) * 256u;
        std::vector<ActionPtr> due;
        for (auto it = mByKey.lower_bound(base); it != mByKey.end() && it->first <= (base | 0xFFu); ++it) {
            // Calling an empty std::function would throw, so actions without a command are left
            // out.
            if ((it->second->categoryMask & mask) != 0 && it->second->command) {
                due.push_back(it->second);
            }
        }
        // These commands run before the sequence lookup, which therefore already sees any bindings
        // they changed.
        Run(due);
    }

    if (elapsed > kSequenceGapMs) {
        mTypedLength = 0;
    }
    // Digits, upper-case letters, arrows and a few others; the space bar is not recorded.
    if (key < 33 || key > 96) {
        // The buffer is left alone, so F5 (116) pressed between two characters does not break a
        // sequence.
        return;
    }
    // A full buffer drops its oldest character: after nine quick presses it holds the last eight.
    // The array has one more place for the terminator.
    if (mTypedLength == kMaxTyped) {
        std::memmove(mTyped, mTyped + 1, kMaxTyped - 1);
        --mTypedLength;
    }
    mTyped[mTypedLength++] = static_cast<char>(key);
    mTyped[mTypedLength] = '\0';
    // A single character is never looked up, so a sequence needs at least two.
    if (mTypedLength < 2) {
        return;
    }
    std::vector<ActionPtr> due;
    // The whole buffer must equal the stored sequence, not just end with it. It is not cleared
    // after a match, so typing "ABC" without a pause can fire "AB" and then "ABC".
    const auto [first, last]
        = mBySequence.equal_range(std::string(mTyped, static_cast<std::size_t>(mTypedLength)));
    for (auto it = first; it != last; ++it) {
        if (it->second->command) {
            due.push_back(it->second);
        }
    }
    Run(due);
}

// The list shares ownership of its actions, so one stays alive while it runs even if its command
// removes the binding. Callers must pass no null action and no empty command.
void KbdBinds::Run(const std::vector<ActionPtr>& actions)
{
    for (const ActionPtr& action : actions) {
        action->command();
    }
}

KbdBinds* GetKbdBinds()
{
    return gKbdBinds;
}

void SetKbdBinds(KbdBinds* binds)
{
    // Only the pointer is stored; ownership stays with the caller.
    gKbdBinds = binds;
}

} // namespace Velk
