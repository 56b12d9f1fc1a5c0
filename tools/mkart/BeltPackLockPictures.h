#pragma once

#include <string>

// The belt pack's lock button, 40 x 40 with alpha: a brass padlock on a dark wooden disc, shut
// while the pack stays shown, open while it slides away on its own. Each draws its picture and
// writes it to path; false when it cannot be written.
namespace Mkart {

bool DrawBeltPackLock(const std::string& path);
bool DrawBeltPackUnlock(const std::string& path);

} // namespace Mkart
