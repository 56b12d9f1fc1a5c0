/*
 * Runs the script machine's life cycle and carries calls and callbacks between program and
 * scripts. Open stores the host in the machine's foreign pointer, from which the static relays get
 * back to the host and its handlers. Outermost program calls go through GuardedCall, which leaves
 * the call in mPendingCall, triggers GuardRelay through the guard instance and collects the answer
 * from mPendingResult. The relays and NoteFailedCall set flags during that call, and GuardedCall
 * reads them afterwards to decide whether an error still has to be reported. Close lets go of
 * everything that refers to the machine before closing it.
 */
#include "sqwrap/Host.h"

#include "sqwrap/ClassRec.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace Sqwrap {
namespace {

std::atomic<Host*> gHost { nullptr };

// The compiler's reader: the stream's next character, 0 at the end or on an error.
SQInteger ReadChar(SQUserPointer user)
{
    // get() answers bytes as non-negative values, so only the end or an error gives eof. A zero
    // byte in the text also reads as the end of the script.
    auto* stream = static_cast<std::istream*>(user);
    const int c = stream->get();
    return c == std::char_traits<char>::eof() ? 0 : c;
}

} // namespace

Host::Host()
{
    Host* none = nullptr;
    // Only the first host is published; a later one leaves it in place, and the destructor
    // withdraws the pointer only if it is this host's own.
    gHost.compare_exchange_strong(none, this);
}

Host::~Host()
{
    // Close comes first, so destructors of program objects that run during it can still reach the
    // host through Instance.
    Close();
    Host* self = this;
    gHost.compare_exchange_strong(self, nullptr);
}

Host* Host::Instance()
{
    return gHost.load();
}

Host* Host::FromVm(HSQUIRRELVM vm)
{
    return static_cast<Host*>(sq_getforeignptr(vm));
}

bool Host::Open(int initialStackSize)
{
    if (mVm != nullptr)
        return false;
    mVm = sq_open(initialStackSize);
    // Close does not clear the handlers, so a reopened machine drops the earlier ones here.
    mPrint = nullptr;
    mError = nullptr;
    mCompileError = nullptr;
    sq_setforeignptr(mVm, this);
    sq_setprintfunc(mVm, nullptr, nullptr);
    // Builds a class whose only slot is _tostring and keeps one instance of it: converting that
    // instance to a string is what makes the machine enter GuardRelay.
    sq_newclass(mVm, SQFalse);
    sq_pushstring(mVm, "_tostring", -1);
    sq_newclosure(mVm, &GuardRelay, 0);
    sq_newslot(mVm, -3, SQFalse);
    sq_createinstance(mVm, -1);
    mGuard = Object::FromTop(mVm);
    sq_poptop(mVm);
    return true;
}

bool Host::Close()
{
    if (mVm == nullptr)
        return false;
    {
        // The lock is held for this block only. Destroying objects below may lead back into
        // ForgetObject, which takes the same non-recursive mutex.
        std::lock_guard hold(mWrappersLock);
        mWrappers.clear();
    }
    mBlocked.clear();
    // A base record is created before the records derived from it, so popping from the back
    // destroys each derived record while its base still exists.
    while (!mClasses.empty())
        mClasses.pop_back();
    while (!mInvokers.empty()) {
        mInvokers.back()->Release();
        mInvokers.pop_back();
    }
    mGuard = Object();
    mPendingResult = Object();
    sq_close(mVm);
    mVm = nullptr;
    return true;
}

void Host::SetPrintHandlers(PrintHandler print, ErrorHandler error)
{
    if (mVm == nullptr)
        return;
    mPrint = std::move(print);
    mError = std::move(error);
    if (mPrint)
        sq_setprintfunc(mVm, &PrintRelay, &PrintRelay);
    else
        sq_setprintfunc(mVm, nullptr, nullptr);
    // Either branch leaves exactly one value on the stack, which sq_seterrorhandler takes; null
    // removes the handler.
    if (mError)
        sq_newclosure(mVm, &ErrorRelay, 0);
    else
        sq_pushnull(mVm);
    sq_seterrorhandler(mVm);
}

void Host::SetCompileErrorHandler(CompileErrorHandler handler)
{
    if (mVm == nullptr)
        return;
    mCompileError = std::move(handler);
    sq_setcompilererrorhandler(mVm, mCompileError ? &CompileErrorRelay : nullptr);
}

void Host::PrintRelay(HSQUIRRELVM vm, const SQChar* format, ...)
{
    Host* host = FromVm(vm);
    if (host == nullptr || !host->mPrint)
        return;
    // The machine prints through "%s"; any other format is expanded the same way.
    va_list args;
    va_start(args, format);
    va_list measure;
    // Measuring uses up an argument list, so it works on a copy and args stays fresh for the real
    // formatting. For "abc" the length is 3, and the second call writes 4 bytes, the last being
    // the string's own terminator.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    host->mPrint(text.c_str());
}

SQInteger Host::ErrorRelay(HSQUIRRELVM vm)
{
    Host* host = FromVm(vm);
    const SQChar* text = nullptr;
    if (SQ_FAILED(sq_getstring(vm, -1, &text)))
        text = nullptr;
    // Level 0 is this handler; level 1 the function that raised the error.
    SQStackInfos where {};
    if (SQ_FAILED(sq_stackinfos(vm, 1, &where)))
        where = SQStackInfos {};
    if (host != nullptr && host->mError) {
        // Tells GuardedCall that this error has been reported, so it does not report it again.
        host->mErrorReported = true;
        host->mError(text, where.source, where.line);
    }
    return 0;
}

SQInteger Host::GuardRelay(HSQUIRRELVM vm)
{
    Host* host = FromVm(vm);
    // sq_tostring can hand back only a string, so the call's real result travels through
    // mPendingResult.
    host->mPendingResult = (*host->mPendingCall)();
    sq_pushstring(vm, "", 0);
    return 1;
}

Object Host::GuardedCall(const std::function<Object()>& call, const char* sourceName)
{
    // A nested call is already inside the guard and runs directly, which keeps mGuardDepth at 0 or
    // 1 and the pending fields in use by one call at a time.
    if (mVm == nullptr || mGuardDepth > 0 || mGuard.IsNull())
        return call();
    mOverrun = false;
    if (mWatchdog) {
        mCallNamed = false;
        mWatchdog->Begin();
        sq_setnativedebughook(mVm, &CallHook);
    }
    sq_reservestack(mVm, kScriptStack);
    const SQInteger top = sq_gettop(mVm);
    ++mGuardDepth;
    mPendingCall = &call;
    mPendingResult = Object();
    mErrorReported = false;
    mCallFailed = false;
    // Clears an older error, so that the one read after the call belongs to this call.
    sq_reseterror(mVm);
    mGuard.Push();
    sq_tostring(mVm, -1);
    sq_settop(mVm, top);
    --mGuardDepth;
    sq_getlasterror(mVm);
    if (mCallFailed && !mErrorReported && mError) {
        const SQChar* text = nullptr;
        if (SQ_FAILED(sq_getstring(mVm, -1, &text)))
            text = nullptr;
        mError(text, sourceName, 0);
    }
    sq_settop(mVm, top);
    if (mWatchdog) {
        sq_setnativedebughook(mVm, nullptr);
        mOverrun = mWatchdog->End();
    }
    mPendingCall = nullptr;
    Object result = mPendingResult;
    // Drops the host's own reference, so the result lives only as long as the caller keeps it.
    mPendingResult = Object();
    return result;
}

void Host::CallHook(HSQUIRRELVM vm, SQInteger type, const SQChar* source, SQInteger, const SQChar* function)
{
    Host* host = FromVm(vm);
    // 'c' marks a function call. After the first one is named, mCallNamed turns the later ones
    // away until the next outermost call resets it.
    if (type != 'c' || host == nullptr || host->mCallNamed || !host->mWatchdog)
        return;
    host->mCallNamed = true;
    host->mWatchdog->NameCall(source, function);
}

void Host::WatchCalls(std::chrono::milliseconds limit, std::chrono::milliseconds giveUpAfter)
{
    mWatchdog = std::make_unique<CallWatchdog>(limit, giveUpAfter);
}

bool Host::TakeOverrun()
{
    return std::exchange(mOverrun, false);
}

bool Host::IsBlocked(const Object& function) const
{
    return std::any_of(mBlocked.begin(), mBlocked.end(), [&function](const Object& blocked) {
        // Compares identity, not content: two closures made from the same source are different
        // functions here.
        return blocked.Handle()._unVal.pRefCounted == function.Handle()._unVal.pRefCounted;
    });
}

void Host::Block(const Object& function)
{
    if (!function.IsNull() && !IsBlocked(function))
        mBlocked.push_back(function);
}

void Host::CompileErrorRelay(
    HSQUIRRELVM vm, const SQChar* description, const SQChar* source, SQInteger line, SQInteger column)
{
    Host* host = FromVm(vm);
    if (host != nullptr && host->mCompileError)
        host->mCompileError(description, source, line, column);
}

Object Host::RootTable() const
{
    if (mVm == nullptr)
        return Object();
    sq_pushroottable(mVm);
    return Object::FromTop(mVm);
}

SlotRef Host::GetRootSlot(const char* name) const
{
    SlotRef slot { RootTable(), name };
    if (mVm == nullptr || name == nullptr)
        return slot;
    const char* component = name;
    // For "a..b.c" the table moves to a, the empty component is skipped, the table moves to b, and
    // the key is left pointing at "c".
    for (const char* dot = std::strchr(component, '.'); dot != nullptr; dot = std::strchr(component, '.')) {
        if (dot != component) {
            const std::string key(component, dot);
            slot.table = slot.table.GetSlot(key.c_str());
        }
        component = dot + 1;
    }
    slot.key = component;
    return slot;
}

Function Host::Compile(std::istream& stream, const char* sourceName)
{
    if (mVm == nullptr)
        return Function();
    if (SQ_FAILED(sq_compile(mVm, &ReadChar, &stream, sourceName, SQTrue)))
        return Function();
    Object function = Object::FromTop(mVm);
    return Function(function, RootTable());
}

bool Host::Run(std::istream& stream, const char* sourceName)
{
    const Function function = Compile(stream, sourceName);
    if (function.IsNull())
        return false;
    GuardedCall([&] { return function(); }, sourceName);
    return true;
}

ClassRec* Host::CreateClass(TypeTag* tag, ClassRec* base)
{
    // The index is the position the record is about to take, which ClassAt relies on; the third
    // class gets 2.
    const int index = static_cast<int>(mClasses.size());
    mClasses.push_back(std::make_unique<ClassRec>(*this, tag, base, index));
    ClassRec* record = mClasses.back().get();
    if (base != nullptr)
        base->cls.Push();
    // With a base, sq_newclass takes the class just pushed from the stack.
    sq_newclass(mVm, base != nullptr ? SQTrue : SQFalse);
    record->cls = Object::FromTop(mVm);
    return record;
}

ClassRec* Host::ClassAt(std::intptr_t index) const
{
    if (index < 0 || index >= static_cast<std::intptr_t>(mClasses.size()))
        return nullptr;
    return mClasses[static_cast<std::size_t>(index)].get();
}

void Host::RegisterInvoker(Invoker* invoker)
{
    // Uncounted invokers answer 0 and stay out of the list, so Close releases only references
    // taken here.
    if (invoker->AddRef() == 0)
        return;
    mInvokers.push_back(invoker);
}

} // namespace Sqwrap
