#pragma once

#include <string>

namespace VFS {

// Overwrites every processing instruction ("<?target ...?>", the XML declaration included) with
// blanks, keeping its line breaks so that error lines stay true. The XML parser ends an
// instruction at its first '>' instead of at "?>" and would read a tag written inside one as
// markup; the reader uses nothing an instruction says. Comments and CDATA sections are left as
// they are, "<?" inside them included; an instruction without its "?>" is left for the input check
// to report.
void BlankXmlInstructions(std::string& xml);

} // namespace VFS
