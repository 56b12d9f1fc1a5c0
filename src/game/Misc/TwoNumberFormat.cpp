/*
 * Walks the format once, copying characters and replacing the two number places by hand instead of
 * passing the text to printf.
 */
#include "game/Misc/TwoNumberFormat.h"

std::string FormatTwoNumbers(std::string_view format, int first, int second)
{
    const int numbers[2] = { first, second };
    int used = 0;
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        if (c == '%' && next == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && next == 'd' && used < 2) {
            // Once used reaches 2, a further "%d" falls through and is copied.
            out += std::to_string(numbers[used++]);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
