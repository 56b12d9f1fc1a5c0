// Calls from a script into a native member function with three arguments: through the binding
// layer (argument checks, the class's type tag, the overload-free dispatch) and, as the baseline,
// through a native closure written directly against the machine's API. Goal: the binding layer
// at most 1.3 times the time of the direct call. Each iteration runs a script loop of kCalls calls.

#include "sqwrap/ClassBinder.h"
#include "sqwrap/Host.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

constexpr int kCalls = 1000;

struct Counter {
    Counter() = default;
    Counter(const Counter&) = delete;
    int Add(int a, int b, int c)
    {
        total += a + b + c;
        return total;
    }
    int total = 0;
};

const char* const kLoop = "function run(counter, n) {\n"
                          "  local last = 0;\n"
                          "  for (local i = 0; i < n; i++) last = counter.add(i, 2, 3);\n"
                          "  return last;\n"
                          "}\n";

// The direct form: the instance's object by its type tag, three integers, one result.
SQInteger RawAdd(HSQUIRRELVM vm)
{
    SQUserPointer object = nullptr;
    SQInteger a = 0;
    SQInteger b = 0;
    SQInteger c = 0;
    if (sq_gettop(vm) != 4 || SQ_FAILED(sq_getinstanceup(vm, 1, &object, reinterpret_cast<SQUserPointer>(1)))
        || SQ_FAILED(sq_getinteger(vm, 2, &a)) || SQ_FAILED(sq_getinteger(vm, 3, &b))
        || SQ_FAILED(sq_getinteger(vm, 4, &c)))
        return sq_throwerror(vm, "bad arguments");
    sq_pushinteger(vm,
        static_cast<Counter*>(object)->Add(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)));
    return 1;
}

// Compiles the loop into the host and pushes run, the root table and the counter's instance;
// the benchmark then calls run with n.
void RunLoop(benchmark::State& state, Sqwrap::Host& host, const Sqwrap::Object& instance, Counter& counter)
{
    std::istringstream source(kLoop);
    host.Run(source, "bench.nut");
    const Sqwrap::Function run(host.GetRootSlot("run"));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(instance, kCalls));
    state.SetItemsProcessed(state.iterations() * kCalls);
    benchmark::DoNotOptimize(counter.total);
}

void BM_SqwrapCall(benchmark::State& state)
{
    Sqwrap::Host host;
    host.Open(1024);
    Sqwrap::ClassBinder<Counter> binder(host, host.RootTable(), "Counter");
    binder.Method("add", &Counter::Add);
    binder.Finish();
    Counter counter;
    Sqwrap::Cvt<Counter*>::Push(host.GetVm(), &counter);
    const Sqwrap::Object instance = Sqwrap::Object::FromTop(host.GetVm());
    RunLoop(state, host, instance, counter);
}
BENCHMARK(BM_SqwrapCall);

void BM_RawSquirrelCall(benchmark::State& state)
{
    Sqwrap::Host host;
    host.Open(1024);
    const HSQUIRRELVM vm = host.GetVm();
    sq_newclass(vm, SQFalse);
    sq_settypetag(vm, -1, reinterpret_cast<SQUserPointer>(1));
    sq_pushstring(vm, "add", -1);
    sq_newclosure(vm, &RawAdd, 0);
    sq_newslot(vm, -3, SQFalse);
    Counter counter;
    sq_createinstance(vm, -1);
    sq_setinstanceup(vm, -1, &counter);
    const Sqwrap::Object instance = Sqwrap::Object::FromTop(vm);
    sq_poptop(vm);
    RunLoop(state, host, instance, counter);
}
BENCHMARK(BM_RawSquirrelCall);

} // namespace
