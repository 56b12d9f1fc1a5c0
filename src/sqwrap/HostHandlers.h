#pragma once

namespace Sqwrap {

class Host;

// The handlers of the program's script host: what scripts print goes to the log as
// "[script-out] : " lines; a run-time error and a compile error are logged and shown in the report
// box ("Script Runtime Error", "Script Compile Error") with the error's text.
void InstallStandardHandlers(Host& host);

} // namespace Sqwrap
