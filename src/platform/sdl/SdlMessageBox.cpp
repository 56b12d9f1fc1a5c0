/*
 * Asks the user a question in a message box and returns the button's code. ShowMessageBox tries an
 * installed handler first, then the QUORVIN_MSGBOX policy, and last a separate box program; a box
 * that cannot be seen is written to stderr and answered by policy or default. ShowSystemMessageBox
 * goes straight to SDL and uses neither handler nor policy.
 */
#include "platform/MessageBox.h"

#include "platform/WindowSystem.h"
#include "platform/posix/BoxProgram.h"
#include "platform/sdl/X11BoxText.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace Plat {
namespace {

std::atomic<MessageBoxHandler*> gHandler { nullptr };
// Counts answers from the handler and the box program; unseen boxes and those of
// ShowSystemMessageBox do not count.
std::atomic<unsigned> gAnswered { 0 };

// The name serves both ways: it is matched against the policy and printed in the stderr note.
struct Answer {
    const char* name;
    int code;
};

constexpr Answer kAnswers[] = {
    { "ok", kMsgOk },
    { "cancel", kMsgCancel },
    { "abort", kMsgAbort },
    { "retry", kMsgRetry },
    { "ignore", kMsgIgnore },
};

const char* AnswerName(int code)
{
    for (const Answer& a : kAnswers)
        if (a.code == code)
            return a.name;
    return "?";
}

// Guards against codes that the box has no button for, whether they come from the policy or from a
// shown box.
bool Offers(MsgButtons buttons, int code)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return code == kMsgOk;
    case MsgButtons::OkCancel:
        return code == kMsgOk || code == kMsgCancel;
    case MsgButtons::AbortRetryIgnore:
        return code == kMsgAbort || code == kMsgRetry || code == kMsgIgnore;
    }
    return false;
}

// The answer of a box nobody sees: one that lets the program go on where the box allows it.
int DefaultAnswer(MsgButtons buttons)
{
    return buttons == MsgButtons::AbortRetryIgnore ? kMsgIgnore : kMsgOk;
}

// SDL's unseen drivers rule out a display even if DISPLAY is set; otherwise one non-empty display
// variable is enough. Nothing is opened to check it.
bool HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (::strcasecmp(driver, "offscreen") == 0 || ::strcasecmp(driver, "dummy") == 0))
        return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// A box nobody sees: its caption, text and answer go to the standard error stream; why says why
// it was not seen.
int AnswerUnseen(const std::string& text, const std::string& caption, MsgButtons buttons, const char* policy,
    const char* why = "not shown")
{
    int answer = DefaultAnswer(buttons);
    // A policy the box does not offer leaves the default in place: "cancel" on an
    // abort/retry/ignore box still answers ignore.
    if (policy) {
        for (const Answer& a : kAnswers)
            if (::strcasecmp(policy, a.name) == 0 && Offers(buttons, a.code))
                answer = a.code;
    }
    std::fprintf(stderr, "Message box \"%s\" (%s, answered %s):\n%s\n", caption.c_str(), why,
        AnswerName(answer), text.c_str());
    return answer;
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler* handler)
{
    // The release store pairs with the acquire load in ShowMessageBox, so a thread that sees the
    // handler also sees what was written to it before. The pointer is not owned here; null removes
    // the handler.
    gHandler.store(handler, std::memory_order_release);
}

int ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons)
{
    if (MessageBoxHandler* handler = gHandler.load(std::memory_order_acquire)) {
        const int answer = handler->Show(text, caption, buttons);
        ++gAnswered;
        return answer;
    }
    const char* policy = std::getenv("QUORVIN_MSGBOX");
    // Any non-empty policy keeps the box off the screen, even one that names no known answer.
    if ((policy && *policy) || !HasDisplay())
        return AnswerUnseen(text, caption, buttons, policy);
    // Checked before the box program starts, so that no new box holds up a program that is asked
    // to end.
    if (StopRequested())
        return AnswerUnseen(text, caption, buttons, nullptr, "not shown: the program is asked to end");
    const int answer = RunBoxProgram(text, caption, buttons);
    if (answer == kBoxStopped)
        return AnswerUnseen(text, caption, buttons, nullptr, "closed: the program is asked to end");
    if (answer == kBoxNotShown)
        return AnswerUnseen(text, caption, buttons, nullptr, "the desktop cannot show it");
    ++gAnswered;
    return Offers(buttons, answer) ? answer : DefaultAnswer(buttons);
}

unsigned AnsweredMessageBoxes()
{
    return gAnswered.load();
}

int ShowSystemMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons)
{
    const int returnKey = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const int escapeKey = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    SDL_MessageBoxButtonData ok[] = { { returnKey | escapeKey, kMsgOk, "OK" } };
    SDL_MessageBoxButtonData okCancel[]
        = { { returnKey, kMsgOk, "OK" }, { escapeKey, kMsgCancel, "Cancel" } };
    // Escape picks Ignore, the same answer DefaultAnswer gives for this box; Abort has no key, so
    // it takes a deliberate choice.
    SDL_MessageBoxButtonData abortRetryIgnore[] = { { 0, kMsgAbort, "Abort" },
        { returnKey, kMsgRetry, "Retry" }, { escapeKey, kMsgIgnore, "Ignore" } };

    // SDL's X11 box breaks lines only where the text does: a long line would run off the screen.
    const std::string fitted = FitBoxTextToScreen(text);
    // data only points to the caption, the fitted text and the button arrays, so they must all
    // live until SDL_ShowMessageBox returns.
    SDL_MessageBoxData data {};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.title = caption.c_str();
    data.message = fitted.c_str();
    switch (buttons) {
    case MsgButtons::Ok:
        data.buttons = ok;
        data.numbuttons = 1;
        break;
    case MsgButtons::OkCancel:
        data.buttons = okCancel;
        data.numbuttons = 2;
        break;
    case MsgButtons::AbortRetryIgnore:
        data.buttons = abortRetryIgnore;
        data.numbuttons = 3;
        break;
    }
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        std::fprintf(stderr, "Message box could not be shown: %s\n", SDL_GetError());
        // Unlike ShowMessageBox, a failure gives 0 here instead of a default answer, and the
        // caller has to handle it.
        return 0;
    }
    // Closing the box without a button counts as its default.
    return Offers(buttons, pressed) ? pressed : DefaultAnswer(buttons);
}

} // namespace Plat
