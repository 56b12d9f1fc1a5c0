#pragma once

#include <string>

// The belt pack's bar, 300 x 68 with alpha: a wooden tray with a recess for each of its four slots
// and for the lock in the fifth place, drawn behind the pack's things down to the screen's bottom.
// The belt pack's lock button, 40 x 40 with alpha: a brass padlock on a dark wooden disc, shut
// while the pack stays shown, open while it slides away on its own. Each draws its picture and
// writes it to path; false when it cannot be written.
namespace Mkart {

bool DrawBeltPackBar(const std::string& path);
bool DrawBeltPackLock(const std::string& path);
bool DrawBeltPackUnlock(const std::string& path);

} // namespace Mkart
