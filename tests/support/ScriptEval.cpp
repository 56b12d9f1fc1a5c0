/*
 * Passes values between a test and a script machine through the machine's stack, and evaluates
 * expressions there.
 */
#include "support/ScriptEval.h"

#include <sstream>

namespace TestSupport {

void SetRootString(Sqwrap::Host& host, const char* name, const std::string& text)
{
    Sqwrap::Cvt<std::string>::Push(host.GetVm(), text);
    host.RootTable().SetSlotFromTop(name);
}

std::string EvalScript(Sqwrap::Host& host, ReportRecorder& reports, const std::string& expression)
{
    reports.Clear();
    // The expression becomes a whole script: "1 + 2" is compiled as "return 1 + 2;".
    std::istringstream stream("return " + expression + ";");
    const Sqwrap::Function function = host.Compile(stream, "eval.nut");
    const Sqwrap::Object result = function();
    if (!reports.Reports().empty())
        return "error";
    if (result.IsNull())
        return "null";
    // Get only reads the top of the stack, so the pushed value is popped by hand afterwards.
    result.Push();
    std::string text;
    Sqwrap::Cvt<std::string>::Get(host.GetVm(), -1, text);
    sq_poptop(host.GetVm());
    return text;
}

} // namespace TestSupport
