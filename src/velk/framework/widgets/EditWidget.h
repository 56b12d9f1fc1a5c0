#pragma once

#include "velk/framework/font/Font.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

namespace Fw {

class EditListener;

// A single-line text entry. The text is a UTF-8 byte string; caret, selection and view positions
// are byte indices that always stand at the start of a character, and every edit (typing,
// deleting, pasting, the length and width limits) takes or leaves whole characters. It has a
// blinking caret, a selection made with Shift or the mouse, word-wise moves with Ctrl, cut, copy
// and paste through the application's clipboard, one level of undo (a second undo redoes), an
// optional mask character, and a listener that may refuse keys, characters and texts.
// Characters arrive from the keyboard as single bytes; the bytes of a multi-byte character are
// gathered before it is typed.
class EditWidget : public Widget {
public:
    // Keys the widget handles (virtual-key codes) and the control characters of Ctrl+C, V, X, Z.
    enum : int {
        KeyBackspace = 8,
        KeyEnter = 13,
        KeyEnd = 35,
        KeyHome = 36,
        KeyLeft = 37,
        KeyRight = 39,
        KeyDelete = 46,
        CharCopy = 3,
        CharPaste = 22,
        CharCut = 24,
        CharUndo = 26,
    };

    // listener may be null (everything accepted).
    EditWidget(int id, EditListener* listener);

    void Tick() override;
    void Draw(Graphics& g) override;
    void SetBounds(int x, int y, int w, int h) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnChar(int c) override;
    void OnKeyDown(int key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    void OnMouseUpAt(int, int) override { }
    void OnMouseDrag(int x, int y, int dx, int dy) override;
    void Invalidate() override;

    // One key (virtual-key code, 0 for none) or one character (code point, 0 for none).
    virtual void ProcessKey(int key, int c);
    // Selects the word around the caret.
    virtual void SelectWord();
    virtual void SetFont(Font* font);
    // Selects all of the new text; showStart scrolls back to its first character, otherwise the
    // view follows the caret at its end.
    virtual void SetText(const std::string& text, bool showStart);
    // The widget's text call, which the script API's setText makes through a Widget: index -1
    // replaces the text as SetText(text, false) does; other indices answer false.
    bool SetText(const std::string& text, int index) override;
    // Letters, digits and the underscore.
    virtual bool IsWordChar(int c) const;
    // The caret position nearest to x (the widget's coordinates).
    virtual int GetCharAt(int x, int y);
    // Scrolls the view until the caret shows, by ten characters at a time with bigJump.
    virtual void FocusCaret(bool bigJump);

    // The text as shown: one mask character per byte when masked.
    const std::string& GetDisplayText();

    std::string mText;
    std::string mDisplayText;
    FontPtr mFont;
    EditListener* mListener;
    bool mCaretShown = false;
    bool mShowSelectionAlways = false;
    bool mWordSelectPending = false;
    int mCaret = 0;
    int mAnchor = -1; // -1: no selection
    int mBlinkTicks = 0;
    int mBlinkPeriod = 40;
    int mFirstVisible = 0;
    int mMaxLength = -1; // most bytes; -1 no limit
    int mMaxWidth = -1; // most pixels of text; -1 or 0 no limit
    char mMaskChar = 0;
    std::string mUndoText;
    int mUndoCaret = 0;
    int mUndoAnchor = 0;
    int mLastEditPos = 0; // where the last single-character edit happened

private:
    bool HasSelection() const { return mAnchor >= 0; }
    int SelectionStart() const;
    int SelectionEnd() const;
    // Removes the selection, puts the caret at its start.
    void DeleteSelection();
    // Replaces the selection (or inserts at the caret) with bytes; the caret goes past them.
    void ReplaceSelection(const std::string& bytes);
    // The first line of the clipboard's text, as the characters that may be inserted.
    std::string ClipboardInsertion();
    // Whether the character (code point and bytes) may be typed.
    bool IsTypeable(int code, const std::string& bytes);
    // Cuts the text to the length and width limits, at a character start.
    void ApplyLimits();
    // Width of the displayed bytes [from, to) when drawn after the displayed byte before from.
    int DisplayWidth(int from, int to);
    bool ModifierDown(int key) const;
    void SetCursorType(int type);
    // Gathers the bytes of a multi-byte character typed one byte at a time.
    std::string mPendingBytes;
};

} // namespace Fw
