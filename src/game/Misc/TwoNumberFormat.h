#pragma once

#include <string>
#include <string_view>

// Fills a translated progress text such as "I_SPY_LIST_PROGRESS" ("Found %d of %d") with two
// numbers. Only the first two "%d" take the numbers, in order, and "%%" gives one '%'; every other
// '%' (a "%s", a "%n", a third "%d", a '%' at the end) stays in the text as written, so no
// translation can make the formatting read or write anything but the two numbers.
std::string FormatTwoNumbers(std::string_view format, int first, int second);
