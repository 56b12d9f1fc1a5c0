/*
 * Checks the table that turns key presses into commands, from the parsing of key names to the
 * firing of bindings. Bind adds an action under a key code, a typed sequence or both; OnKey looks
 * up the press and emits the commands found, which CommandLog records from the program-wide
 * generator. Sequences depend on the time between presses, so the fixture runs on a fake clock
 * that Type and the cases advance by hand. Developer mode is a global that decides which key
 * bindings may fire.
 */
#include "velk/_tesk/input/KbdBinds.h"

#include "platform/fake/FakeClock.h"
#include "velk/_tesk/input/AppCommand.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/Events.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Velk::KbdBinds;

// Packs a binding code: the key from bit 16 up, the modifiers in bits 8 to 15, the low byte zero.
// Code(65) is 65 * 65536 = 4259840, or 0x410000.
constexpr std::uint32_t Code(int key, int modifiers = 0)
{
    return static_cast<std::uint32_t>(key) * 65536u + static_cast<std::uint32_t>(modifiers) * 256u;
}

// Every command emitted on the program-wide generator while it lives.
class CommandLog final : public Tesk::Subscriber<Velk::AppCommand> {
public:
    CommandLog() { Tesk::Generator<Velk::AppCommand>::Instance().Subscribe(this, 0); }
    void OnEvent(Velk::AppCommand& event) override
    {
        commands.push_back(event.command);
        // An empty std::function throws when called, hence the check. The command is recorded
        // first, so the order stays right even if the callback emits another one.
        if (onCommand) {
            onCommand(event.command);
        }
    }
    std::vector<std::string> Take() { return std::exchange(commands, {}); }

    std::vector<std::string> commands;
    std::function<void(const std::string&)> onCommand;
};

// A binding table on a fake clock, developer mode off, with the emitted commands recorded.
class KbdBindsTest : public ::testing::Test {
protected:
    // The flag outlives the fixture, so it is cleared here even when a test stops halfway.
    void TearDown() override { Velk::gDeveloperMode = false; }

    // Without an id the command serves as one, so bindings of different commands do not replace
    // each other. An empty key parses to code 0, which leaves a binding reachable by its sequence
    // only.
    void Bind(const std::string& cmd, const char* key, const char* seq = "", int category = 0,
        int priority = 0, const std::string& id = "")
    {
        binds.AddBinding(KbdBinds::MakeCommandAction(id.empty() ? cmd : id, cmd, category, priority, cmd),
            KbdBinds::ParseKeySpec(key), seq);
    }

    // Presses the keys of text (characters are their own key codes): the first after a pause of
    // 2 s, the others gap ms apart.
    void Type(const std::string& text, std::uint32_t gap)
    {
        // The 2000 ms are well over the 800 ms that a sequence allows between keys, so each call
        // starts a new burst. Text must be in upper case: 'a' is 97, which as a key code belongs
        // to the number pad.
        std::uint32_t before = 2000;
        for (char c : text) {
            clock.Advance(before);
            binds.OnKey(c, 0);
            before = gap;
        }
    }

    // Members are built in this order and destroyed in reverse, so the fake clock is there for the
    // whole life of the table.
    Plat::FakeClock clock { 100000 };
    KbdBinds binds;
    CommandLog log;
};

TEST(KbdBindsKeySpecTest, ParsesModifiersSpecialWordsAndNames)
{
    constexpr int UP = KbdBinds::kUp, SHIFT = KbdBinds::kShift, ALT = KbdBinds::kAlt, CTRL = KbdBinds::kCtrl,
                  META = KbdBinds::kMeta;
    // Modifiers may come in any case and repeat harmlessly, but a spec without a key gives 0. The
    // last key word decides: "F5 F6" is F6, and "F5 nosuchkey" is 0 although F5 alone is valid.
    // "`" is 96 + 128 = 224, while "~" is a special word for 192.
    struct Case {
        const char* spec;
        std::uint32_t code;
    } cases[] = {
        { "ctrl shift F5", Code(116, CTRL | SHIFT) },
        { "Ctrl ~", Code(192, CTRL) },
        { "~~", 0 },
        { "UP", 0 },
        { "up F1", Code(112, UP) },
        { "a", Code(65) },
        { "[", Code(219) },
        { "`", Code(224) },
        { "Numpad7", Code(103) },
        { "BACKSPACE", Code(8) },
        { "back", Code(8) },
        { "Enter", Code(13) },
        { "RET", Code(13) },
        { "return", Code(13) },
        { "esc", Code(27) },
        { "Escape", Code(27) },
        { "tab", Code(9) },
        { "alt x", Code('X', ALT) },
        { "MENU x", Code('X', ALT) },
        { "opt x", Code('X', ALT) },
        { "shft CONTROL 1", Code('1', SHIFT | CTRL) },
        { "meta Q", Code('Q', META) },
        { "cmd Q", Code('Q', META) },
        { "  ctrl\tF12  ", Code(123, CTRL) },
        { "F5 F6", Code(117) },
        { "F5 nosuchkey", 0 },
        { "ctrl ctrl F5", Code(116, CTRL) },
        { "ctrl", 0 },
        { "space", Code(32) },
        { "", 0 },
        { "   ", 0 },
        { "ABCDEFGHIJK", 0 },
        { "F1234567890", 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KbdBinds::ParseKeySpec(c.spec), c.code) << '"' << c.spec << '"';
    }
}

TEST(KbdBindsKeySpecTest, KeyNamesAreTheVirtualKeyTable)
{
    // The table's ends, the names that share a code, the ends of its numbered runs and a few
    // keys that bindings name, by their virtual-key codes.
    struct Row {
        const char* name;
        int code;
    } rows[] = {
        { "UNKNOWN", 0 },
        { "LBUTTON", 1 },
        { "RETURN", 13 },
        { "KANA", 21 },
        { "HANGEUL", 21 },
        { "HANGUL", 21 },
        { "HANJA", 25 },
        { "KANJI", 25 },
        { "ESCAPE", 27 },
        { "PRIOR", 33 },
        { "SNAPSHOT", 44 },
        { "APPS", 93 },
        { "NUMPAD0", 96 },
        { "NUMPAD9", 105 },
        { "DIVIDE", 111 },
        { "F1", 112 },
        { "F24", 135 },
        { "SCROLL", 145 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(KbdBinds::KeyNameToCode(row.name), row.code) << row.name;
        std::string lower = row.name;
        for (char& c : lower) {
            // The cast to unsigned char keeps the argument in the range that tolower accepts.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(KbdBinds::KeyNameToCode(lower), row.code) << lower;
    }
    // Names that only resemble a numbered run must not match: the F-keys end at F24, and NUMPAD
    // needs its digit.
    EXPECT_EQ(KbdBinds::KeyNameToCode("F25"), 0);
    EXPECT_EQ(KbdBinds::KeyNameToCode("NUMPAD"), 0);
    EXPECT_EQ(KbdBinds::KeyNameToCode(""), 0);
}

TEST(KbdBindsKeySpecTest, SingleCharactersMapToTheirKeys)
{
    // Three ranges have keys: '0' to 'Z' map to themselves, including the signs between '9' and
    // 'A', small letters to their capitals, and '[' to '`' to 219 to 224. The rest give 0, even
    // '~', which ParseKeySpec handles itself. Values above 127 can be negative as char and must
    // not upset the lookup.
    for (int c = 1; c < 256; ++c) {
        const std::string name(1, static_cast<char>(c));
        int expected = 0;
        if (c >= '0' && c <= 'Z') {
            expected = c;
        } else if (c >= 'a' && c <= 'z') {
            expected = c - 'a' + 'A';
        } else if (c >= '[' && c <= '`') {
            expected = c + 128;
        }
        EXPECT_EQ(KbdBinds::KeyNameToCode(name), expected) << "character " << c;
    }
}

TEST_F(KbdBindsTest, KeyBindingFiresOnlyOnItsKeyAndModifiers)
{
    Bind("cm:app.switchPSysDraw", "ctrl F5");
    Bind("cm:app.fullscreen", "alt enter");

    binds.OnKey(116, KbdBinds::kCtrl);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "cm:app.switchPSysDraw" }));
    binds.OnKey(116, 0);
    binds.OnKey(116, KbdBinds::kCtrl | KbdBinds::kShift);
    binds.OnKey(117, KbdBinds::kCtrl);
    EXPECT_TRUE(log.Take().empty());
    binds.OnKey(13, KbdBinds::kAlt);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "cm:app.fullscreen" }));
    // Out-of-range values could alias a real binding once packed: 0x10000 + 116 shifted by 16 bits
    // loses its top bit and equals 116, and a modifier of 0x100 spills into the key bits.
    binds.OnKey(-1, 0);
    binds.OnKey(0x10000 + 116, KbdBinds::kCtrl);
    binds.OnKey(116, KbdBinds::kCtrl + 0x100);
    EXPECT_TRUE(log.Take().empty()) << "out-of-range keys and modifiers match nothing";
}

TEST_F(KbdBindsTest, HigherPriorityFiresFirstAndEqualOnesInBindingOrder)
{
    // Priorities are clamped to -100 to 100 and become an order of 100 minus priority, smallest
    // first. INT_MAX and 100 both give 0, so binding order decides between them; 50 gives 50, 10
    // gives 90 and INT_MIN gives 200. Clamping has to come first, as 100 - INT_MIN overflows an
    // int.
    Bind("ten", "F5", "", 0, 10);
    Bind("fifty", "F5", "", 0, 50);
    Bind("second ten", "F5", "", 0, 10);
    Bind("lowest", "F5", "", 0, INT_MIN);
    Bind("highest", "F5", "", 0, INT_MAX);
    Bind("clamped high", "F5", "", 0, 100);

    binds.OnKey(116, 0);
    EXPECT_EQ(log.Take(),
        (std::vector<std::string> { "highest", "clamped high", "fifty", "ten", "second ten", "lowest" }));
}

TEST_F(KbdBindsTest, CategoriesAndDeveloperMode)
{
    Bind("cat0", "F1", "", 0);
    Bind("cat3", "F2", "", 3);
    Bind("dev", "F3", "", KbdBinds::kDeveloperCategory);
    Bind("dev sequence", "", "DV", KbdBinds::kDeveloperCategory);
    Bind("cat3 sequence", "", "CT", 3);

    binds.OnKey(112, 0);
    binds.OnKey(113, 0);
    binds.OnKey(114, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "cat0" }));
    Type("DV", 100);
    Type("CT", 100);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "dev sequence", "cat3 sequence" }))
        << "sequences fire whatever their category";

    // The mode is read at each press, so bindings made earlier react to the change without being
    // added again. Category 3 stays silent on its key in either mode.
    Velk::gDeveloperMode = true;
    binds.OnKey(113, 0);
    binds.OnKey(114, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "dev" }));
    Velk::gDeveloperMode = false;
    binds.OnKey(114, 0);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(KbdBindsTest, SameIdReplacesAndNullActionUnbinds)
{
    Bind("first", "ctrl F5", "", 0, 0, "a");
    // The same id on the same key takes over the old entry, place included, so "second" still
    // fires before "other id".
    Bind("second", "ctrl F5", "", 0, 0, "a");
    Bind("other id", "ctrl F5", "", 0, 0, "b");
    Bind("plain F5", "F5");
    binds.OnKey(116, KbdBinds::kCtrl);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "second", "other id" }));

    // A replacement takes its new priority.
    Bind("second, now first", "ctrl F5", "", 0, 20, "b");
    binds.OnKey(116, KbdBinds::kCtrl);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "second, now first", "second" }));

    // A null action removes the bindings of every id under that exact code; plain F5 has another
    // code.
    binds.AddBinding(nullptr, KbdBinds::ParseKeySpec("ctrl F5"), "");
    binds.OnKey(116, KbdBinds::kCtrl);
    EXPECT_TRUE(log.Take().empty());
    binds.OnKey(116, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "plain F5" })) << "other modifiers keep their bindings";

    // Sequences are compared without regard to case, so "xy" and "XY" are one sequence and the
    // second binding of id "a" replaces the first.
    Bind("seq a", "", "xy", 0, 0, "a");
    Bind("seq a again", "", "XY", 0, 0, "a");
    Bind("seq b", "", "XY", 0, 0, "b");
    Type("XY", 100);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "seq a again", "seq b" }));
    binds.AddBinding(nullptr, 0, "xY");
    Type("XY", 100);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(KbdBindsTest, KeyAndSequenceShareOneAction)
{
    Bind("cm:app.devmode", "ctrl shift D", "QVDEV");
    binds.OnKey('D', KbdBinds::kCtrl | KbdBinds::kShift);
    // With 900 ms between keys every press starts over, so this adds nothing. The two commands
    // come from the key press and the faster typing.
    Type("QVDEV", 900);
    Type("QVDEV", 100);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "cm:app.devmode", "cm:app.devmode" }));
}

TEST_F(KbdBindsTest, SequencesNeedShortGapsAfterAPause)
{
    Bind("abc", "", "abc");
    Bind("eight", "", "ABCDEFGH");
    // A short sequence must be the whole burst: X, A, B, C does not fire "abc". Eight characters
    // may also end a longer burst, as if only the last eight keys were kept. Keys that are not
    // recorded neither break a sequence nor fire a finished one again. Each case opens with 2000
    // ms, which cuts it off from the one before.
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::uint32_t>> presses; // key, ms before it
        std::vector<std::string> expected;
    } cases[] = {
        { "300 ms apart after a pause", { { 'A', 2000 }, { 'B', 300 }, { 'C', 300 } }, { "abc" } },
        { "800 ms is still in time", { { 'A', 2000 }, { 'B', 800 }, { 'C', 800 } }, { "abc" } },
        { "801 ms starts over", { { 'A', 2000 }, { 'B', 801 }, { 'C', 300 } }, {} },
        { "a burst that began earlier", { { 'X', 2000 }, { 'A', 100 }, { 'B', 100 }, { 'C', 100 } }, {} },
        { "the space bar is not recorded", { { 'A', 2000 }, { ' ', 100 }, { 'B', 100 }, { 'C', 100 } },
            { "abc" } },
        { "F-keys are not recorded", { { 'A', 2000 }, { 'B', 100 }, { 116, 100 }, { 'C', 100 } }, { "abc" } },
        { "a key that is not recorded does not repeat a match",
            { { 'A', 2000 }, { 'B', 100 }, { 'C', 100 }, { 16, 100 }, { 13, 100 } }, { "abc" } },
        { "eight characters match the end of a longer burst",
            { { 'X', 2000 }, { 'Y', 50 }, { 'A', 50 }, { 'B', 50 }, { 'C', 50 }, { 'D', 50 }, { 'E', 50 },
                { 'F', 50 }, { 'G', 50 }, { 'H', 50 } },
            { "eight" } },
    };
    for (const Case& c : cases) {
        for (const auto& [key, gap] : c.presses) {
            clock.Advance(gap);
            binds.OnKey(key, 0);
        }
        EXPECT_EQ(log.Take(), c.expected) << c.what;
    }
}

TEST_F(KbdBindsTest, TickCountWrapDoesNotBreakSequences)
{
    Bind("abc", "", "ABC");
    // This is 512 ms before the 32-bit wrap. B comes 212 ms before it and C 88 ms after it;
    // unsigned subtraction still gives 300, where a signed or widened difference would look like a
    // huge gap.
    clock.Set(0xFFFFFE00u);
    binds.OnKey('A', 0);
    clock.Advance(300);
    binds.OnKey('B', 0);
    clock.Advance(300); // the tick count wraps here
    binds.OnKey('C', 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "abc" }));
}

TEST_F(KbdBindsTest, CommandMayChangeTheTableWhileItRuns)
{
    Bind("unbind all", "F9", "", 0, 50);
    Bind("second", "F9");
    // Runs inside OnKey, between the two commands of one press. The actions already found must
    // stay alive and still fire although the table no longer holds them.
    log.onCommand = [this](const std::string& command) {
        if (command == "unbind all") {
            binds.AddBinding(nullptr, KbdBinds::ParseKeySpec("F9"), "");
        }
    };
    binds.OnKey(120, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string> { "unbind all", "second" }))
        << "the bindings found for the press all run";
    binds.OnKey(120, 0);
    EXPECT_TRUE(log.Take().empty());
}

TEST(KbdBindsActionTest, OrderAndCategoryMask)
{
    // The mask is 1 shifted left by the category, for 0 to 31 only; 32 and -1 give 0, since such
    // shifts are undefined. Priority 250 is clamped to 100 and gives order 0, and -101 is clamped
    // to -100 and gives 200.
    struct Case {
        int category;
        int priority;
        std::uint32_t mask;
        int order;
    } cases[] = {
        { 0, 0, 1u, 100 },
        { 3, 100, 8u, 0 },
        { 31, -100, 0x80000000u, 200 },
        { 31, 250, 0x80000000u, 0 },
        { 5, -101, 32u, 200 },
        { 32, 0, 0u, 100 },
        { -1, 0, 0u, 100 },
    };
    for (const Case& c : cases) {
        const KbdBinds::Action action("id", "info", c.category, c.priority, nullptr);
        EXPECT_EQ(action.categoryMask, c.mask) << c.category;
        EXPECT_EQ(action.order, c.order) << c.priority;
    }
}

} // namespace
