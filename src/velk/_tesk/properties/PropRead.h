#pragma once

#include "velk/_tesk/properties/AnyProperties.h"

#include <string_view>

namespace AnyProps {

// Logs that the property `name` holds a value of another type than `expected` and is ignored.
void ReportWrongType(std::string_view name, std::string_view expected);

// The property's value when it holds a T; otherwise defaultValue, and when the property is there
// with another type, a log line names it (ReportWrongType with typeName).
template <class T>
T GetLogged(const Tesk::AnyProperties& props, std::string_view name,
    const std::type_identity_t<T>& defaultValue, std::string_view typeName)
{
    if (const T* value = props.Find<T>(name))
        return *value;
    if (props.Find(name) != props.end())
        ReportWrongType(name, typeName);
    return defaultValue;
}

} // namespace AnyProps
