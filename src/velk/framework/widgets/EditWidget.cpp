/*
 * Edits one line of UTF-8 text held as bytes; the caret, the anchor and the first visible position
 * are byte offsets, moved by whole characters. Typed characters and keys end up in ProcessKey,
 * which changes the text, applies the limits, brings the caret into view and asks the listener to
 * accept the result or puts the former text back. The mouse handlers set the caret and the anchor
 * directly. A selection runs between anchor and caret, an anchor of -1 meaning none, and Draw
 * shows selection and caret as one mark over the text.
 */
#include "velk/framework/widgets/EditWidget.h"

#include "velk/framework/app/AppBase.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/EditListener.h"
#include "velk/framework/widgets/Outline.h"
#include "velk/framework/widgets/Utf8Steps.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Fw {

namespace {

constexpr int kEditCursorPointer = 0;
constexpr int kCursorText = 3;
constexpr int kMargin = 4; // text inset on the left and on the right
constexpr int kBigJump = 10; // characters the view moves at once to bring the caret back
constexpr int kClickSlack = 5; // a click this far past a character's middle puts the caret after it

constexpr unsigned char kColours[] = {
    255, 255, 255, // background
    0, 0, 0, // outline
    0, 0, 0, // text
    0, 0, 0, // selection background
    255, 255, 255, // selected text
};

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n' || c == '\0';
}

// The font's width of bytes [from, to) of text, each character measured after the one before
// it; previous carries the font's last character code in and out.
int MeasureRange(Font& font, const std::string& text, int from, int to, int& previous)
{
    int width = 0;
    to = std::min(to, static_cast<int>(text.size()));
    while (from < to) {
        int bytes = 0;
        int code = 0;
        width += font.NextCharWidth(text.data() + from, std::size_t(to - from), previous, bytes, code);
        // A step of no bytes would keep the loop here forever.
        if (bytes <= 0)
            break;
        from += bytes;
        previous = code;
    }
    return width;
}

} // namespace

EditWidget::EditWidget(int id, EditListener* listener)
    : Widget(id)
    , mListener(listener)
{
    mAcceptsFocus = true;
    SetColorsRGB(kColours, 5);
}

int EditWidget::SelectionStart() const
{
    return std::min(mCaret, mAnchor);
}

int EditWidget::SelectionEnd() const
{
    return std::max(mCaret, mAnchor);
}

bool EditWidget::ModifierDown(int key) const
{
    return mManager && mManager->IsKeyDown(key);
}

void EditWidget::SetCursorType(int type)
{
    if (mManager && mManager->GetApp())
        mManager->GetApp()->SetCursorType(type);
}

// The mask has one mask character per byte, so that byte offsets into mText fit the shown text
// too: a two-byte letter shows as two mask characters.
const std::string& EditWidget::GetDisplayText()
{
    if (mMaskChar == 0)
        return mText;
    if (mDisplayText.size() != mText.size())
        mDisplayText.assign(mText.size(), mMaskChar);
    return mDisplayText;
}

int EditWidget::DisplayWidth(int from, int to)
{
    if (!mFont || to <= from)
        return 0;
    int previous = 0;
    return MeasureRange(*mFont, GetDisplayText(), std::max(from, 0), to, previous);
}

void EditWidget::SetFont(Font* font)
{
    mFont = font;
}

// Leaves the whole text selected, with the caret at the end and the anchor at 0, so that the next
// typed character replaces it.
void EditWidget::SetText(const std::string& text, bool showStart)
{
    mText = text;
    mCaret = static_cast<int>(mText.size());
    mAnchor = 0;
    if (showStart)
        mFirstVisible = 0;
    else
        FocusCaret(true);
    Invalidate();
}

bool EditWidget::SetText(const std::string& text, int index)
{
    if (index != -1)
        return false;
    SetText(text, false);
    return true;
}

// Knows ASCII only, and callers pass the first byte of a character: a letter such as é therefore
// ends a word.
bool EditWidget::IsWordChar(int c) const
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

void EditWidget::Invalidate()
{
    if (GetColor(0).a == 255)
        Widget::Invalidate();
    else
        InvalidateFull();
}

void EditWidget::SetBounds(int x, int y, int w, int h)
{
    Widget::SetBounds(x, y, w, h);
    FocusCaret(false);
}

void EditWidget::OnFocusGained()
{
    Widget::OnFocusGained();
    mCaretShown = true;
    mBlinkTicks = 0;
    Invalidate();
}

void EditWidget::OnFocusLost()
{
    Widget::OnFocusLost();
    mCaretShown = false;
    Invalidate();
}

void EditWidget::Tick()
{
    Widget::Tick();
    if (!mFocused)
        return;
    // A period of 40 flips the caret on every 41st tick.
    if (++mBlinkTicks > mBlinkPeriod) {
        mCaretShown = !mCaretShown;
        mBlinkTicks = 0;
        Invalidate();
    }
}

void EditWidget::MouseEnter()
{
    SetCursorType(kCursorText);
}

void EditWidget::MouseLeave()
{
    SetCursorType(kEditCursorPointer);
}

void EditWidget::OnChar(int c)
{
    // The bytes of a multi-byte character arrive one by one: gather them and type the character
    // once it is complete. A malformed sequence is dropped.
    if (c >= 0x80 && c <= 0xFF) {
        // A byte that is no continuation starts a new character and drops an unfinished one. For
        // é, C3 waits because it expects 2 bytes; A9 completes it, and code E9 goes to ProcessKey.
        // A continuation byte with nothing pending expects 0 and is dropped.
        if ((c & 0xC0) != 0x80)
            mPendingBytes.assign(1, static_cast<char>(c));
        else if (!mPendingBytes.empty())
            mPendingBytes += static_cast<char>(c);
        const int lead = mPendingBytes.empty() ? 0 : static_cast<unsigned char>(mPendingBytes[0]);
        const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (mPendingBytes.size() < expected)
            return;
        if (expected > 0 && Utf8SequenceLength(mPendingBytes, 0) == static_cast<int>(expected)) {
            const int code = Utf8CodeAt(mPendingBytes, 0);
            mPendingBytes.clear();
            ProcessKey(0, code);
            return;
        }
        mPendingBytes.clear();
        return;
    }
    mPendingBytes.clear();
    ProcessKey(0, c);
}

void EditWidget::OnKeyDown(int key)
{
    if ((key < 'A' || key > 'Y') && (!mListener || mListener->AcceptKey(mId, key)))
        ProcessKey(key, 0);
    Widget::OnKeyDown(key);
}

// Needs a selection: with the anchor at -1 the start would be -1 and the erase would throw.
void EditWidget::DeleteSelection()
{
    const int start = SelectionStart();
    mText.erase(std::size_t(start), std::size_t(SelectionEnd() - start));
    mCaret = start;
    mAnchor = -1;
}

void EditWidget::ReplaceSelection(const std::string& bytes)
{
    if (HasSelection())
        DeleteSelection();
    mText.insert(std::size_t(mCaret), bytes);
    mCaret += static_cast<int>(bytes.size());
    mAnchor = -1;
}

// Takes the first line of the clipboard, leaving out malformed bytes, control characters below
// space and what the listener refuses: "ab", a tab, "c", a newline and "d" give "abc".
std::string EditWidget::ClipboardInsertion()
{
    std::string kept;
    if (!mManager || !mManager->GetApp())
        return kept;
    const std::string clip = mManager->GetApp()->GetClipboardText();
    const int size = static_cast<int>(clip.size());
    for (int pos = 0; pos < size && !IsLineEnd(clip[std::size_t(pos)]);) {
        const int length = Utf8SequenceLength(clip, pos);
        if (length == 0) {
            ++pos;
            continue;
        }
        const int code = Utf8CodeAt(clip, pos);
        if (code >= ' ' && (!mListener || mListener->AcceptChar(mId, code)))
            kept.append(clip, std::size_t(pos), std::size_t(length));
        pos += length;
    }
    return kept;
}

bool EditWidget::IsTypeable(int code, const std::string& bytes)
{
    if (code < ' ' || bytes.empty())
        return false;
    // The listener hears the character before the font's verdict, so that it can tell the player
    // about a letter the font cannot show.
    if (mListener && !mListener->AcceptChar(mId, code))
        return false;
    return !mFont || mFont->StringWidth(bytes.data(), static_cast<int>(bytes.size()), 0) >= 1;
}

void EditWidget::ApplyLimits()
{
    // The limit counts bytes and the cut is at the end, not at the caret: with a limit of 4, X
    // typed after the a of "abcd" gives "aXbc". Utf8Floor keeps the cut from splitting a
    // character.
    if (mMaxLength >= 0 && static_cast<int>(mText.size()) > mMaxLength)
        mText.resize(std::size_t(Utf8Floor(mText, mMaxLength)));
    if (mMaxWidth <= 0 || !mFont)
        return;
    // The longest run of whole characters from the start that fits the width.
    const int size = static_cast<int>(mText.size());
    int width = 0;
    int previous = 0;
    int pos = 0;
    while (pos < size) {
        const int next = Utf8Next(mText, pos);
        int after = previous;
        const int step = MeasureRange(*mFont, mText, pos, next, after);
        if (width + step > mMaxWidth)
            break;
        width += step;
        previous = after;
        pos = next;
    }
    mText.resize(std::size_t(pos));
}

void EditWidget::ProcessKey(int key, int c)
{
    if (key == KeyShift || key == KeyControl)
        return;
    const bool shift = ModifierDown(KeyShift);
    const bool ctrl = ModifierDown(KeyControl);
    // Shift starts a selection where the caret stands, before the key moves it. If the key does
    // not move the caret, the empty selection is dropped near the end.
    if (shift && !HasSelection())
        mAnchor = mCaret;
    // Kept for two uses: to put back an edit the listener refuses, and to become the undo state
    // when the edit starts a new step.
    const std::string oldText = mText;
    const int oldCaret = mCaret;
    const int oldAnchor = mAnchor;
    const std::string oldUndoText = mUndoText;
    const int oldUndoCaret = mUndoCaret;
    const int oldUndoAnchor = mUndoAnchor;
    bool clearSelection = !shift;
    bool undoStep = false;
    bool entered = false;
    const bool selected = HasSelection() && mAnchor != mCaret;
    const int length = static_cast<int>(mText.size());

    if ((c == CharCopy || c == CharCut) && selected) {
        const int start = SelectionStart();
        // A masked text is copied as its mask characters, not as what was typed.
        if (mManager && mManager->GetApp())
            mManager->GetApp()->CopyToClipboard(
                GetDisplayText().substr(std::size_t(start), std::size_t(SelectionEnd() - start)));
        if (c == CharCut) {
            DeleteSelection();
            undoStep = true;
        } else {
            clearSelection = false;
        }
    } else if (c == CharPaste) {
        const std::string inserted = ClipboardInsertion();
        if (!inserted.empty()) {
            if (!selected)
                mAnchor = -1;
            ReplaceSelection(inserted);
            undoStep = true;
        }
    } else if (c == CharUndo) {
        // Undo swaps the two states, so a second undo brings the edit back. Resetting mLastEditPos
        // makes the next edit start a step of its own.
        std::swap(mText, mUndoText);
        std::swap(mCaret, mUndoCaret);
        std::swap(mAnchor, mUndoAnchor);
        mLastEditPos = -1;
        clearSelection = false;
    } else if (key == KeyLeft) {
        if (ctrl) {
            // Back over separators, then over the word: in "foo bar" 7 goes to 4, and 4 goes to 0.
            while (mCaret > 0
                && !IsWordChar(static_cast<unsigned char>(mText[std::size_t(Utf8Prev(mText, mCaret))])))
                mCaret = Utf8Prev(mText, mCaret);
            while (mCaret > 0
                && IsWordChar(static_cast<unsigned char>(mText[std::size_t(Utf8Prev(mText, mCaret))])))
                mCaret = Utf8Prev(mText, mCaret);
        } else if (!shift && selected) {
            mCaret = SelectionStart();
        } else {
            mCaret = Utf8Prev(mText, mCaret);
        }
    } else if (key == KeyRight) {
        if (ctrl) {
            const auto nextIsWord = [this, length] {
                const int next = Utf8Next(mText, mCaret);
                return next < length && IsWordChar(static_cast<unsigned char>(mText[std::size_t(next)]));
            };
            // Both loops look at the character after the caret's and stop one short; the step
            // below them finishes the move. In "foo bar" from 0 the first stops at 2, the second
            // at 3, and the last step gives 4.
            while (Utf8Next(mText, mCaret) < length && nextIsWord())
                mCaret = Utf8Next(mText, mCaret);
            while (Utf8Next(mText, mCaret) < length && !nextIsWord())
                mCaret = Utf8Next(mText, mCaret);
        }
        if (!shift && selected)
            mCaret = SelectionEnd();
        else
            mCaret = Utf8Next(mText, mCaret);
    } else if (key == KeyBackspace && length > 0) {
        if (selected) {
            DeleteSelection();
            undoStep = true;
        } else if (mCaret > 0) {
            // A run of backspaces is one undo step: the first stores its new position in
            // mLastEditPos, and the next starts from there.
            undoStep = mCaret != mLastEditPos;
            const int previous = Utf8Prev(mText, mCaret);
            mText.erase(std::size_t(previous), std::size_t(mCaret - previous));
            mCaret = previous;
            mLastEditPos = mCaret;
        }
    } else if (key == KeyDelete && length > 0) {
        if (selected) {
            DeleteSelection();
            undoStep = true;
        } else if (mCaret < length) {
            undoStep = mCaret != mLastEditPos;
            mText.erase(std::size_t(mCaret), std::size_t(Utf8Next(mText, mCaret) - mCaret));
            mLastEditPos = mCaret;
        }
    } else if (key == KeyHome) {
        mCaret = 0;
    } else if (key == KeyEnd) {
        mCaret = length;
    } else if (key == KeyEnter) {
        entered = true;
    } else {
        // A key with no action of its own arrives here with c 0, which is not typeable, and so
        // types nothing.
        const std::string bytes = Utf8Encode(c);
        if (IsTypeable(c, bytes)) {
            if (selected) {
                ReplaceSelection(bytes);
                undoStep = true;
            } else {
                // Typing continues the step when the character before the caret is the last one
                // typed: after one typed at 3 the caret is at 4, whose previous position is 3. At
                // 0 a new step begins.
                undoStep = mCaret == 0 || Utf8Prev(mText, mCaret) != mLastEditPos;
                mLastEditPos = mCaret;
                mAnchor = -1;
                ReplaceSelection(bytes);
            }
            // Scrolls by single characters first, so that the larger jump further down finds the
            // caret in view already.
            FocusCaret(false);
        } else {
            // Nothing typed: the selection stays as it was.
            clearSelection = false;
        }
    }

    // The limits may cut away the text under the caret or the anchor, so both are pulled back
    // afterwards. The listener is then asked about the text as limited.
    ApplyLimits();
    const int size = static_cast<int>(mText.size());
    mCaret = Utf8Floor(mText, std::clamp(mCaret, 0, size));
    if (mAnchor >= 0)
        mAnchor = Utf8Floor(mText, std::min(mAnchor, size));
    if (mCaret != oldCaret) {
        mCaretShown = true;
        mBlinkTicks = 0;
    }
    FocusCaret(true);
    if (clearSelection || mAnchor == mCaret)
        mAnchor = -1;

    if (mListener && !mListener->AcceptText(mId, mText)) {
        mText = oldText;
        mCaret = oldCaret;
        mAnchor = oldAnchor;
        mUndoText = oldUndoText;
        mUndoCaret = oldUndoCaret;
        mUndoAnchor = oldUndoAnchor;
        FocusCaret(true);
    } else if (undoStep) {
        // Stored just at the start of a step, so undo goes back to before the whole run.
        mUndoText = oldText;
        mUndoCaret = oldCaret;
        mUndoAnchor = oldAnchor;
    }
    Invalidate();
    // Last: the listener may act on Enter by closing what holds this widget.
    if (entered && mListener)
        mListener->TextEntered(mId, mText);
}

int EditWidget::GetCharAt(int x, int)
{
    int answer = 0;
    if (!mFont)
        return answer;
    const std::string& shown = GetDisplayText();
    const int size = static_cast<int>(shown.size());
    int before = 0;
    int previous = 0;
    for (int pos = mFirstVisible; pos < size;) {
        const int next = Utf8Next(mText, pos);
        const int after = before + MeasureRange(*mFont, shown, pos, next, previous);
        // Two characters, each 10 wide, from the start of the text: x 9 gives 0, x 10 gives 1 and
        // x 20 gives 2.
        if (x < (before + after) / 2 + kClickSlack)
            break;
        answer = next;
        before = after;
        pos = next;
    }
    return answer;
}

void EditWidget::FocusCaret(bool bigJump)
{
    const int step = bigJump ? kBigJump : 1;
    const auto moveBy = [this, step](int pos, bool forward) {
        for (int i = 0; i < step; ++i)
            pos = forward ? Utf8Next(mText, pos) : Utf8Prev(mText, pos);
        return pos;
    };
    mFirstVisible = Utf8Floor(mText, std::clamp(mFirstVisible, 0, static_cast<int>(mText.size())));
    while (mCaret < mFirstVisible)
        mFirstVisible = moveBy(mFirstVisible, false);
    // Both margins take 8 pixels, so below a width of 9 no text shows and scrolling right could
    // not help.
    if (!mFont || mWidth < 9)
        return;
    const std::string& shown = GetDisplayText();
    const int last = Utf8Prev(mText, static_cast<int>(mText.size()));
    int previous = 0;
    const int caretX = MeasureRange(*mFont, shown, 0, mCaret, previous);
    previous = 0;
    int firstX = MeasureRange(*mFont, shown, 0, mFirstVisible, previous);
    // Scrolls until the caret's distance from the view's start is under the inner width, or the
    // last character comes first. Width 108, twelve characters 10 wide, caret at the end: 120 is
    // not under 100, so a big jump goes to 10, while single steps stop at 3.
    while (caretX - firstX >= mWidth - 2 * kMargin && mFirstVisible < last) {
        const int next = std::min(moveBy(mFirstVisible, true), last);
        firstX += MeasureRange(*mFont, shown, mFirstVisible, next, previous);
        mFirstVisible = next;
    }
}

// In "foo bar" with the caret at 5 the anchor goes back to 4 and the caret on to 7. With the caret
// at the end of the text nothing changes.
void EditWidget::SelectWord()
{
    const int size = static_cast<int>(mText.size());
    if (mCaret < 0 || mCaret >= size)
        return;
    mAnchor = mCaret;
    while (
        mAnchor > 0 && IsWordChar(static_cast<unsigned char>(mText[std::size_t(Utf8Prev(mText, mAnchor))])))
        mAnchor = Utf8Prev(mText, mAnchor);
    for (int next = Utf8Next(mText, mCaret);
         next < size && IsWordChar(static_cast<unsigned char>(mText[std::size_t(next)]));
         next = Utf8Next(mText, mCaret))
        mCaret = next;
    mCaret = Utf8Next(mText, mCaret);
}

void EditWidget::MouseDown(int x, int y, int, int clicks)
{
    mAnchor = -1;
    mCaret = GetCharAt(x, y);
    if (clicks == 2) {
        mWordSelectPending = true;
        SelectWord();
    }
    Invalidate();
    FocusCaret(false);
}

void EditWidget::OnMouseDrag(int x, int y, int, int)
{
    // The first drag event fixes the anchor at the character pressed; later ones move just the
    // caret.
    if (!HasSelection())
        mAnchor = mCaret;
    mCaret = GetCharAt(x, y);
    Invalidate();
}

void EditWidget::MouseUp(int x, int y, int, int)
{
    if (mAnchor == mCaret)
        mAnchor = -1;
    // A drag between a double press and its release may have moved the caret, so the word is
    // selected afresh at the release.
    if (mWordSelectPending) {
        mAnchor = -1;
        mCaret = GetCharAt(x, y);
        SelectWord();
        mWordSelectPending = false;
    }
    Invalidate();
}

void EditWidget::Draw(Graphics& g)
{
    if (!mFont)
        return;
    g.SetFont(mFont.get());
    g.SetColor(GetColor(0));
    g.FillRect(0, 0, mWidth, mHeight);

    const std::string& shown = GetDisplayText();
    // The fields are public: a text shortened behind the widget's back shows from its end.
    mFirstVisible = std::clamp(mFirstVisible, 0, static_cast<int>(shown.size()));
    const char* visible = shown.c_str() + mFirstVisible;
    const int visibleLength = static_cast<int>(shown.size()) - mFirstVisible;
    const int lineSpacing = mFont->mHeight + mFont->mLineSpacing;
    const int baseline
        = mFont->mLineSpacing + mFont->mAscent + (mHeight - mFont->mLineSpacing - mFont->mHeight) / 2;
    {
        // The clip goes on a Graphics of its own, so the outline drawn through g at the end is not
        // cut off.
        Graphics text(g);
        text.ClipRect({ kMargin, 0, mWidth - 2 * kMargin, mHeight });
        text.SetColor(GetColor(2));
        DrawString(text, visible, visibleLength, float(kMargin), float(baseline));
    }

    const auto xOf = [this](int pos) {
        return pos >= mFirstVisible ? DisplayWidth(mFirstVisible, pos) : -DisplayWidth(pos, mFirstVisible);
    };
    int caretX = xOf(mCaret);
    // Without a selection the mark is the caret, 2 pixels wide. While the blink hides it, caretX
    // moves up to otherX and the width becomes 0; with a selection just that edge shifts by 2.
    const int otherX = HasSelection() ? xOf(mAnchor) : caretX + 2;
    if (!mCaretShown)
        caretX += 2;
    caretX = std::clamp(caretX, 0, std::max(mWidth - 2 * kMargin, 0));
    const int otherClamped = std::clamp(otherX, 0, std::max(mWidth - 2 * kMargin, 0));
    {
        Graphics mark(g);
        const TRect<int> area { std::min(caretX, otherClamped) + kMargin, (mHeight - lineSpacing) / 2,
            std::abs(caretX - otherClamped), lineSpacing };
        mark.ClipRect(area);
        if (mFocused || mShowSelectionAlways) {
            mark.SetColor(GetColor(3));
            mark.FillRect(area);
            mark.SetColor(GetColor(4));
        } else {
            mark.SetColor(GetColor(2));
        }
        // The same text at the same place, now clipped to the mark, so that selected characters
        // change colour exactly at its edges.
        DrawString(mark, visible, visibleLength, float(kMargin), float(baseline));
    }

    g.SetColor(GetColor(1));
    DrawOutline(g, { 0, 0, mWidth - 1, mHeight - 1 });
}

} // namespace Fw
