#pragma once

namespace Sqwrap {
class Host;
}

// Registers the names GUI scripts see in the host's machine, opening it first; `main` calls it
// once the application has initialised. For now it opens the host and logs that no names are
// registered.
void RegisterScriptApi(Sqwrap::Host& host);
