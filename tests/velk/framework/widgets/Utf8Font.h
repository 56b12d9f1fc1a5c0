#pragma once

#include "RecordingFont.h"
#include "velk/framework/widgets/Utf8Steps.h"

#include <string>

namespace WidgetTests {

// A recording font that decodes UTF-8: every character, one byte or several, is 5 pixels wide.
class Utf8Font : public RecordingFont {
public:
    int DecodeChar(const char* text, std::size_t available, int& byteCount) override
    {
        const std::string bytes(text, available < 4 ? available : 4);
        const int length = Fw::Utf8SequenceLength(bytes, 0);
        byteCount = available == 0 ? 0 : length > 0 ? length : 1;
        return available == 0 ? 0 : Fw::Utf8CodeAt(bytes, 0);
    }
};

} // namespace WidgetTests
