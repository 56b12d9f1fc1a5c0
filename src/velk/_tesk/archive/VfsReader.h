#pragma once

#include "velk/_tesk/archive/LoaderXml.h"

namespace VFS {

// The XML reader as scripts see it; it reads exactly as LoaderXml does.
class Reader : public LoaderXml {
public:
    using LoaderXml::LoaderXml;
};

} // namespace VFS
