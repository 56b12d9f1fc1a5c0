#pragma once

#include "sqwrap/Host.h"
#include "sqwrap/StackCvs.h"
#include "support/ReportRecorder.h"

#include <string>

namespace TestSupport {

// Stores object in the root table of host's machine under name, as a script instance of its
// bound class.
template <class T> void SetRootSlot(Sqwrap::Host& host, const char* name, T* object)
{
    Sqwrap::Cvt<T*>::Push(host.GetVm(), object);
    host.RootTable().SetSlotFromTop(name);
}
// Stores a string in the root table under name.
void SetRootString(Sqwrap::Host& host, const char* name, const std::string& text);

// The value of a script expression as its text ("null" for null); "error" when a report box was
// shown during the evaluation (reports is cleared first).
std::string EvalScript(Sqwrap::Host& host, ReportRecorder& reports, const std::string& expression);

} // namespace TestSupport
