#pragma once

#include "velk/_tesk/archive/LoaderXml.h"

namespace VFS {

// The XML reader as scripts see it; it reads exactly as LoaderXml does, and remembers whether the
// last attribute or tag it looked for was there (lastResult), which decides whether a script's
// read answers the value text.
class Reader : public LoaderXml {
public:
    using LoaderXml::LoaderXml;

    bool lastResult = true;
};

} // namespace VFS
