#pragma once

#include <string>

namespace Fw {

// What an edit widget asks and tells its owner, each call with the widget's id. By default every
// key, character and text is accepted and Enter does nothing.
class EditListener {
public:
    virtual ~EditListener() = default;

    // Enter was pressed.
    virtual void TextEntered(int, const std::string&) { }
    // A key other than a letter is about to be handled.
    virtual bool AcceptKey(int, int) { return true; }
    // A character (its code point) is about to be typed or pasted.
    virtual bool AcceptChar(int, int) { return true; }
    // The text after an edit; false undoes the edit.
    virtual bool AcceptText(int, const std::string&) { return true; }
};

} // namespace Fw
