#pragma once

namespace Sqwrap {
class Host;
}

// Registers the names GUI scripts see in the host's machine, opening it first and installing the
// standard handlers; `main` calls it once the application has initialised. The names themselves
// are not registered yet.
void RegisterScriptApi(Sqwrap::Host& host);
