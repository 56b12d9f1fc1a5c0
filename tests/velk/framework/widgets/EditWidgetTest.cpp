/*
 * Tests a single-line text field with real key and character events sent through a widget manager.
 * The fixture puts in a fake window system for the clipboard, gives the field the focus and keeps
 * a listener that can refuse characters or whole texts. Caret, anchor and length limit count bytes
 * of UTF-8 text, while moves, deletions and limits work on whole characters. The later tests
 * therefore trace byte offsets and pixel widths, at 5 pixels a character.
 */
#include "velk/framework/widgets/EditWidget.h"

#include "Utf8Font.h"
#include "WidgetProbe.h"
#include "platform/fake/FakeWindowSystem.h"
#include "velk/framework/widgets/EditListener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Fw::EditWidget;

// Writes down what the widget asks and tells; refuses what it is told to.
class EditLog : public Fw::EditListener {
public:
    void TextEntered(int id, const std::string& text) override
    {
        heard.push_back("entered " + std::to_string(id) + " " + text);
    }
    bool AcceptChar(int, int c) override
    {
        // Noted before the answer is given, so a refused character is in the list as well.
        chars.push_back(c);
        return c != refusedChar;
    }
    bool AcceptText(int, const std::string& text) override { return text != refusedText; }

    std::vector<std::string> heard;
    std::vector<int> chars;
    // Neither default matches anything the tests enter, so all input is accepted until a test sets
    // one of them.
    int refusedChar = -1;
    std::string refusedText = "\x01";
};

class EditWidgetTest : public ::testing::Test {
protected:
    EditWidgetTest()
    {
        Plat::SetWindowSystem(&windows);
        edit.SetFont(font.get());
        edit.SetBounds(0, 0, 200, 20);
        Manager().AddChild(&edit);
        // Typed characters and keys go to the focus widget, so without this the field would get
        // none of them.
        Manager().SetFocusWidget(&edit);
    }
    ~EditWidgetTest() override
    {
        // The field is declared after the app and dies first, so it has to leave the manager
        // before that.
        Manager().RemoveChild(&edit);
        // The fake ends with this fixture, so the global pointer to it must not stay set.
        Plat::SetWindowSystem(nullptr);
    }

    Fw::WidgetManager& Manager() { return *app.GetWidgetManager(); }

    void Type(const std::string& bytes)
    {
        // Unsigned, so that bytes from 0x80 up arrive as 128 to 255 and not as negative numbers.
        for (unsigned char c : bytes)
            Manager().CharTyped(c);
    }
    void Key(int key)
    {
        Manager().KeyDown(key);
        Manager().KeyUp(key);
    }
    // A key or a control character (key 0) with Ctrl (or another modifier) held.
    void With(int modifier, int key, int c = 0)
    {
        // The modifier goes down first and up last, so that it is held for the whole key or
        // character.
        Manager().KeyDown(modifier);
        if (key)
            Key(key);
        if (c)
            Manager().CharTyped(c);
        Manager().KeyUp(modifier);
    }
    void Ctrl(int key, int c = 0) { With(Fw::KeyControl, key, c); }
    void Select(int anchor, int caret)
    {
        // Sets the fields directly, without events. A negative anchor means that nothing is
        // selected.
        edit.mAnchor = anchor;
        edit.mCaret = caret;
    }
    std::string Selection() const
    {
        if (edit.mAnchor < 0)
            return "none";
        return std::to_string(edit.mAnchor) + ".." + std::to_string(edit.mCaret);
    }

    Plat::FakeWindowSystem windows;
    WidgetTests::CursorApp app;
    boost::intrusive_ptr<WidgetTests::Utf8Font> font { new WidgetTests::Utf8Font };
    EditLog listener;
    EditWidget edit { 38, &listener };
};

TEST_F(EditWidgetTest, UndoTakesBackAWholeTypingRunAndASecondUndoRedoesIt)
{
    Type("abc");
    EXPECT_EQ(edit.mText, "abc");
    EXPECT_EQ(edit.mCaret, 3);
    Ctrl(0, EditWidget::CharUndo);
    EXPECT_EQ(edit.mText, "");
    EXPECT_EQ(edit.mCaret, 0);
    // Undo swaps the present state with the saved one, so a second undo brings "abc" and its caret
    // back.
    Ctrl(0, EditWidget::CharUndo);
    EXPECT_EQ(edit.mText, "abc");
    EXPECT_EQ(edit.mCaret, 3);

    // Moving away and typing again starts a new step; so does a backspace run.
    Key(EditWidget::KeyHome);
    Type("x");
    Key(EditWidget::KeyEnd);
    Type("y");
    EXPECT_EQ(edit.mText, "xabcy");
    // Takes back just the y: the x was typed before a caret move and belongs to an earlier step.
    Ctrl(0, EditWidget::CharUndo);
    EXPECT_EQ(edit.mText, "xabc");
    Key(EditWidget::KeyBackspace);
    Key(EditWidget::KeyBackspace);
    EXPECT_EQ(edit.mText, "xa");
    // Both backspaces come back with one undo, since they form one run.
    Ctrl(0, EditWidget::CharUndo);
    EXPECT_EQ(edit.mText, "xabc");
}

// The widget's own text call, which the script API's setText makes through a Widget, reaches the
// edit: index -1 replaces the text, all of it selected with the caret at its end.
TEST_F(EditWidgetTest, TheWidgetTextCallThroughAWidgetReplacesTheText)
{
    // Called through the base class, so the test fails if the edit does not override the call.
    Fw::Widget& widget = edit;
    EXPECT_TRUE(widget.SetText("Ann", -1));
    EXPECT_EQ(edit.mText, "Ann");
    EXPECT_EQ(edit.mCaret, 3);
    EXPECT_EQ(edit.mAnchor, 0);
    EXPECT_FALSE(widget.SetText("Bob", 0));
    EXPECT_EQ(edit.mText, "Ann");
}

TEST_F(EditWidgetTest, CtrlArrowsMoveByWordsAndShiftExtendsTheSelection)
{
    edit.SetText("hello world", false);
    Key(EditWidget::KeyEnd);
    EXPECT_EQ(Selection(), "none") << "a move without Shift drops the selection";
    Ctrl(EditWidget::KeyLeft);
    // The five letters of "hello" and the space put the second word at offset 6. Both directions
    // stop there.
    EXPECT_EQ(edit.mCaret, 6) << "before the second word";
    Key(EditWidget::KeyHome);
    Ctrl(EditWidget::KeyRight);
    EXPECT_EQ(edit.mCaret, 6) << "after the first word and its space";

    Key(EditWidget::KeyHome);
    Manager().KeyDown(Fw::KeyShift);
    Key(EditWidget::KeyRight);
    Key(EditWidget::KeyRight);
    Manager().KeyUp(Fw::KeyShift);
    EXPECT_EQ(Selection(), "0..2");
    Key(EditWidget::KeyLeft);
    // Collapsing the selection takes the place of the move: the caret goes from 2 to 0, not to 1.
    EXPECT_EQ(edit.mCaret, 0) << "Left without Shift goes to the selection's start";
    EXPECT_EQ(Selection(), "none");
}

TEST_F(EditWidgetTest, CopyKeepsTheSelectionAndCutRemovesIt)
{
    edit.SetText("abcdefghijk", false);
    // The end is not included: offsets 3, 4 and 5 are "def".
    Select(3, 6);
    Ctrl(0, EditWidget::CharCopy);
    EXPECT_EQ(windows.clipboard, "def");
    EXPECT_EQ(Selection(), "3..6");
    Ctrl(0, EditWidget::CharCut);
    EXPECT_EQ(edit.mText, "abcghijk");
    EXPECT_EQ(edit.mCaret, 3);
    EXPECT_EQ(Selection(), "none");
    // One undo restores the cut text.
    Ctrl(0, EditWidget::CharUndo);
    EXPECT_EQ(edit.mText, "abcdefghijk");
}

TEST_F(EditWidgetTest, PasteInsertsTheFirstLineInPlaceOfTheSelection)
{
    edit.SetText("name", false);
    Select(1, 3);
    windows.clipboard = "XY\r\nsecond line";
    Ctrl(0, EditWidget::CharPaste);
    EXPECT_EQ(edit.mText, "nXYe");
    // The caret stands behind the inserted text: start 1 plus 2 bytes. The line break and the rest
    // of the clipboard are left out.
    EXPECT_EQ(edit.mCaret, 3);
    EXPECT_EQ(Selection(), "none");
}

TEST_F(EditWidgetTest, TheLengthLimitKeepsTheFirstBytes)
{
    edit.mMaxLength = 5;
    Type("abcdef");
    EXPECT_EQ(edit.mText, "abcde");
    EXPECT_EQ(edit.mCaret, 5);
}

TEST_F(EditWidgetTest, AMaskShowsAndCopiesOneMaskCharacterPerByte)
{
    edit.mMaskChar = '*';
    Type("pass");
    EXPECT_EQ(edit.GetDisplayText(), "****");
    Select(1, 3);
    // Copying gives the mask and not the "as" beneath it, so hidden text does not get out by the
    // clipboard.
    Ctrl(0, EditWidget::CharCopy);
    EXPECT_EQ(windows.clipboard, "**");
    EXPECT_EQ(edit.mText, "pass");
}

TEST_F(EditWidgetTest, RefusalsLeaveEverythingAsItWas)
{
    edit.SetText("abcd", false);
    Select(1, 3);
    // Typing X over "bc" would make "aXd", which the listener refuses as a whole text. By then the
    // selection has been replaced, so all three values must be put back.
    listener.refusedText = "aXd";
    Type("X");
    EXPECT_EQ(edit.mText, "abcd");
    EXPECT_EQ(Selection(), "1..3") << "text, caret and selection come back";

    // This refusal concerns the character itself and must not delete the selected text either.
    listener.refusedChar = 'Q';
    Type("Q");
    EXPECT_EQ(edit.mText, "abcd");
    EXPECT_EQ(Selection(), "1..3") << "a refused character keeps the selection";

    // A key the widget does not handle leaves the selection for the character that follows it.
    Key('1');
    // The character arrives after its key event and still replaces offsets 1 to 3, which turns
    // "abcd" into "a1d".
    Type("1");
    EXPECT_EQ(edit.mText, "a1d");
}

TEST_F(EditWidgetTest, EnterReportsTheTextAndTheCaretBlinksWhileFocused)
{
    Type("Ann");
    Key(EditWidget::KeyEnter);
    EXPECT_EQ(listener.heard, std::vector<std::string> { "entered 38 Ann" });

    EXPECT_TRUE(edit.mCaretShown);
    // The caret stays shown for 40 ticks and the 41st hides it.
    for (int i = 0; i < 40; ++i)
        edit.Tick();
    EXPECT_TRUE(edit.mCaretShown) << "a phase lasts 40 ticks";
    edit.Tick();
    EXPECT_FALSE(edit.mCaretShown);
    Manager().SetFocusWidget(nullptr);
    // 100 ticks would cover more than two phases; without the focus the caret must not come back.
    for (int i = 0; i < 100; ++i)
        edit.Tick();
    EXPECT_FALSE(edit.mCaretShown);
}

TEST_F(EditWidgetTest, MovesAndDeletionsTakeWholeMultiByteCharacters)
{
    const std::string name = "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC"; // "Zoë 日本"
    // Byte offsets: Z 0, o 1, the e with diaeresis 2 to 3, the space 4, then two characters of
    // three bytes at 5 and 8. The end is 11.
    edit.SetText(name, false);
    Key(EditWidget::KeyEnd);
    Key(EditWidget::KeyLeft);
    EXPECT_EQ(edit.mCaret, 8) << "over the three bytes of the last character";
    // Removes bytes 5 to 7, so the caret lands on 5, in front of the last character, which Delete
    // then removes.
    Key(EditWidget::KeyBackspace);
    EXPECT_EQ(edit.mText, "Zo\xC3\xAB \xE6\x9C\xAC");
    EXPECT_EQ(edit.mCaret, 5);
    Key(EditWidget::KeyDelete);
    EXPECT_EQ(edit.mText, "Zo\xC3\xAB ");
    // The first Left passes the space, 5 to 4, and the second passes two bytes, 4 to 2.
    Key(EditWidget::KeyLeft);
    Key(EditWidget::KeyLeft);
    EXPECT_EQ(edit.mCaret, 2) << "before the two bytes of the e with diaeresis";
    Ctrl(EditWidget::KeyRight);
    EXPECT_EQ(edit.mCaret, 5);
    Ctrl(EditWidget::KeyLeft);
    EXPECT_EQ(edit.mCaret, 0);

    // Characters typed byte by byte go in whole; the listener hears their code points.
    Key(EditWidget::KeyEnd);
    Type("\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(edit.mText, "Zo\xC3\xAB \xC3\xA9\xE2\x82\xAC");
    // Two and three bytes make one call each, sent when the character is complete.
    EXPECT_EQ(listener.chars, (std::vector<int> { 0xE9, 0x20AC }));
    // A continuation byte without a start, a byte that is never valid, and a character lacking its
    // last byte. The x that follows is kept and ends the unfinished one.
    Type("\xA9\xFF\xE2\x82");
    Type("x");
    EXPECT_EQ(edit.mText, "Zo\xC3\xAB \xC3\xA9\xE2\x82\xACx") << "stray and unfinished bytes are dropped";
}

TEST_F(EditWidgetTest, LimitsNeverCutACharacterInHalf)
{
    // A limit of -1 is off. In the first case 1 + 2 bytes exceed 2, so just the a stays; in the
    // third, 3 + 3 exceed 5. By width, two characters take 10 pixels, which fits both 10 and 14,
    // while a third would need 15.
    struct Case {
        int maxLength;
        int maxWidth;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        { 2, -1, "a\xC3\xA9", "a" },
        { 3, -1, "a\xC3\xA9", "a\xC3\xA9" },
        { 5, -1, "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5" },
        { -1, 10, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9" }, // 5 pixels a character
        { -1, 14, "ab\xE2\x82\xAC", "ab" },
    };
    for (const Case& c : cases) {
        edit.SetText("", true);
        edit.mMaxLength = c.maxLength;
        edit.mMaxWidth = c.maxWidth;
        Type(c.typed);
        EXPECT_EQ(edit.mText, c.kept) << c.maxLength << " " << c.maxWidth << " " << c.typed;
        EXPECT_LE(edit.mCaret, static_cast<int>(edit.mText.size()));
    }
}

TEST_F(EditWidgetTest, PastedBadTextInsertsOnlyTheFirstLinesValidCharactersWithinTheLimits)
{
    edit.mMaxLength = 12;
    std::string clip = "ab\t\xFF\xC3\xA9\xE2\x82";
    // The NUL is added as a string of its own because a plain literal would end at it and lose the
    // rest.
    clip += std::string(1, '\0') + "after the nul";
    windows.clipboard = clip;
    Ctrl(0, EditWidget::CharPaste);
    EXPECT_EQ(edit.mText, "ab\xC3\xA9") << "control, invalid and unfinished bytes are dropped; a NUL ends";

    std::string huge;
    for (int i = 0; i < 100000; ++i)
        huge += "\xC3\xA9";
    windows.clipboard = huge + "\nsecond";
    edit.SetText("", true);
    Ctrl(0, EditWidget::CharPaste);
    // The limit of 12 bytes is still set, which allows six characters of two bytes out of the
    // 100000 on the clipboard.
    EXPECT_EQ(edit.mText, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");

    edit.mMaxLength = -1;
    edit.mMaxWidth = 100;
    edit.SetText("", true);
    Ctrl(0, EditWidget::CharPaste);
    // 100 pixels hold 20 characters, and at two bytes each that is 40 bytes.
    EXPECT_EQ(edit.mText.size(), 40u) << "20 characters of 5 pixels";

    edit.mMaxWidth = -1;
    edit.SetText("", true);
    Ctrl(0, EditWidget::CharPaste);
    EXPECT_EQ(edit.mText, huge);
    // With both limits off the whole first line goes in: 100000 characters of two bytes.
    EXPECT_EQ(edit.mCaret, 200000);
    EXPECT_GT(edit.mFirstVisible, 0) << "the view follows the caret";
}

TEST_F(EditWidgetTest, MouseClicksPlaceTheCaretAndADoubleClickSelectsAWord)
{
    edit.SetText("one two", true);
    edit.MouseDown(16, 5, 0, 1); // 5 pixels a character: past the middle of the third by 5
    EXPECT_EQ(edit.mCaret, 2);
    EXPECT_EQ(Selection(), "none");
    // The drag covers 15 pixels, three characters, so the caret goes from 2 to 5 while the anchor
    // stays where the button went down.
    edit.OnMouseDrag(31, 5, 15, 0);
    EXPECT_EQ(Selection(), "2..5");
    edit.MouseUp(31, 5, 0, 1);
    EXPECT_EQ(Selection(), "2..5");

    // The last argument makes this a double click. It falls in "two", which takes up offsets 4 to
    // 7 of "one two".
    edit.MouseDown(26, 5, 0, 2);
    edit.MouseUp(26, 5, 0, 2);
    EXPECT_EQ(Selection(), "4..7");

    Manager().MouseMove(10, 10);
    EXPECT_EQ(app.GetCursorType(), 3);
    // The field is 200 pixels wide, so 300 is off it and the cursor type goes back to 0.
    Manager().MouseMove(300, 10);
    EXPECT_EQ(app.GetCursorType(), 0);
}

TEST_F(EditWidgetTest, TheViewScrollsToKeepTheCaretInside)
{
    edit.SetBounds(0, 0, 58, 20); // 50 pixels of text: ten characters
    Type("abcdefghijklmnop");
    // 16 characters are 80 pixels, and 7 of them hidden take away 35. Hiding 6 would put the caret
    // at 50, on the very edge of the view.
    EXPECT_EQ(edit.mFirstVisible, 7) << "the caret, 80 pixels in, shows 45 pixels into the view";
    Key(EditWidget::KeyHome);
    EXPECT_EQ(edit.mFirstVisible, 0);
}

} // namespace
