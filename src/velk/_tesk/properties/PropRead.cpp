/*
 * Backs the GetLogged template with one log message for a property that exists but holds another
 * type than requested.
 */
#include "velk/_tesk/properties/PropRead.h"

#include "velk/core/Debug.h"

namespace AnyProps {

void ReportWrongType(std::string_view name, std::string_view expected)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Property \"" << name << "\" is not of type " << expected
                            << "; its default is used\n";
}

} // namespace AnyProps
