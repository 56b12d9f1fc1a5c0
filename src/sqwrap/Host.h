#pragma once

#include "sqwrap/CallWatchdog.h"
#include "sqwrap/Object.h"

#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Sqwrap {

struct ClassRec;
class Invoker;
using TypeTag = ClassRec*;

// The one script host of the program: it owns the script machine, routes what scripts print and
// the errors they raise to its handlers, compiles and runs script files, and keeps the class
// records and native callables of the binding layer. `main` creates it before the application
// object and publishes it (Instance); the script API registration opens it once the application
// has initialised; it is closed and destroyed when `main` ends. Main thread only.
class Host {
public:
    using PrintHandler = std::function<void(const char* text)>;
    // text is null when the error object is no string; source and line name the place of the
    // error (null and 0 when unknown).
    using ErrorHandler = std::function<void(const char* text, const char* source, SQInteger line)>;
    using CompileErrorHandler
        = std::function<void(const char* description, const char* source, SQInteger line, SQInteger column)>;

    // Becomes the Instance while none exists.
    Host();
    // Closes the machine and stops being the Instance.
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host* Instance();
    // The host whose machine vm is (its foreign pointer).
    static Host* FromVm(HSQUIRRELVM vm);

    // Opens the machine with an initial stack of that many slots, without handlers; false when it
    // is open already.
    bool Open(int initialStackSize);
    // False when it was not open. Destroys the class records (last first), releases the native
    // callables (last first) and closes the machine.
    bool Close();
    bool IsOpen() const { return mVm != nullptr; }
    HSQUIRRELVM GetVm() const { return mVm; }

    // What scripts print goes to print; run-time errors go to error. Nothing when not open.
    void SetPrintHandlers(PrintHandler print, ErrorHandler error);
    // Compile errors go to handler. Nothing when not open.
    void SetCompileErrorHandler(CompileErrorHandler handler);

    // The root table; a null reference when not open.
    Object RootTable() const;
    // The slot of a dotted name: every component but the last is looked up from the root table on
    // (a missing one gives null); empty components are skipped. The key points into name.
    SlotRef GetRootSlot(const char* name) const;

    // Compiles the stream's text; the function has the root table as environment. Null when the
    // text does not compile (the compile-error handler was told) or the host is not open.
    Function Compile(std::istream& stream, const char* sourceName);
    // Compiles and calls; false only when it did not compile. Run-time errors went to the error
    // handler.
    bool Run(std::istream& stream, const char* sourceName);

    // A new class record for the type, with base's class as the script base class (may be null).
    ClassRec* CreateClass(TypeTag* tag, ClassRec* base);
    // The record of the class index; null when out of range.
    ClassRec* ClassAt(std::intptr_t index) const;
    // Keeps one reference to the callable until Close; callables without a count are not kept.
    void RegisterInvoker(Invoker* invoker);

    // Runs a call of the program into the machine. The outermost one runs inside a metamethod of
    // the machine, where the script stack cannot grow past the kScriptStack slots reserved before:
    // an endless recursion ends in a "stack overflow" error instead of taking all memory.
    // An error that the error handler could not be told about where it happened (the exhausted
    // stack leaves no room to call it) is reported afterwards, naming sourceName when given.
    Object GuardedCall(const std::function<Object()>& call, const char* sourceName = nullptr);

    // From now on every outermost guarded call is watched (CallWatchdog): past limit it is logged
    // and the function called is not called again once it returns; at giveUpAfter the program ends.
    void WatchCalls(std::chrono::milliseconds limit, std::chrono::milliseconds giveUpAfter);
    // Whether function was blocked for running too long; Function calls of it answer null.
    bool IsBlocked(const Object& function) const;
    // After an outermost guarded call: true when it ran past the watch limit (once; then false).
    bool TakeOverrun();
    // Function calls of function answer null from now on.
    void Block(const Object& function);

    // Tells the current guarded call that its script call failed.
    void NoteFailedCall() { mCallFailed = true; }

    static constexpr int kScriptStack = 1 << 18;

    // Scripts may keep an instance that wraps an object of the program after the program destroyed
    // the object (a widget). NoteWrapper remembers the instance at the top of the stack as a
    // wrapper of object; ForgetObject cuts every remembered wrapper of object loose: it wraps
    // nothing from then on, and a call through it fails with a script error. ForgetObject may be
    // called from any thread and costs a look-up for objects no script saw; wrappers are only ever
    // made, and so only ever cut loose, on the main thread.
    void NoteWrapper(const void* object);
    void ForgetObject(const void* object);

private:
    static void PrintRelay(HSQUIRRELVM vm, const SQChar* format, ...);
    static SQInteger ErrorRelay(HSQUIRRELVM vm);
    static SQInteger GuardRelay(HSQUIRRELVM vm);
    // The native debug hook while calls are watched: names the call after its first function.
    static void CallHook(
        HSQUIRRELVM vm, SQInteger type, const SQChar* source, SQInteger line, const SQChar* function);
    static void CompileErrorRelay(
        HSQUIRRELVM vm, const SQChar* description, const SQChar* source, SQInteger line, SQInteger column);

    HSQUIRRELVM mVm = nullptr;
    PrintHandler mPrint;
    ErrorHandler mError;
    CompileErrorHandler mCompileError;
    std::vector<std::unique_ptr<ClassRec>> mClasses; // index = the record's index
    std::vector<Invoker*> mInvokers; // one reference each
    Object mGuard; // an instance whose _tostring metamethod runs the pending guarded call
    const std::function<Object()>* mPendingCall = nullptr;
    Object mPendingResult;
    int mGuardDepth = 0;
    bool mErrorReported = false; // the error handler ran during the current guarded call
    bool mCallFailed = false; // a script call of the current guarded call failed
    std::unique_ptr<CallWatchdog> mWatchdog;
    bool mCallNamed = false; // the watched call has its name
    bool mOverrun = false; // the last outermost call ran past the limit
    std::vector<Object> mBlocked; // functions not called again
    std::mutex mWrappersLock; // over mWrappers and mPruneAt
    std::unordered_multimap<const void*, Object> mWrappers; // weak references to the wrappers
    std::size_t mPruneAt = 64; // the size at which wrappers that scripts let go are dropped
};

// Host::Instance()->ForgetObject(object) when there is a host: for the destructors of objects that
// scripts may see.
void ForgetWrappedObject(const void* object);

} // namespace Sqwrap
