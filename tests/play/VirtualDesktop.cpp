/*
 * Starts a virtual X server for a test and drives programs on it as a user would. The constructor
 * forks Xvfb and reads from a pipe the display number it chose; that name is what RunOnDisplay
 * hands to each program and what Connection opens. Input goes through xdotool, run as a child
 * process whose output is collected, while screen, pointer image, window names and clipboard are
 * read through Xlib. One Xlib connection, opened at first need, is shared by all of these but the
 * clipboard. If the server did not start, the display name stays empty, and RunOnDisplay and
 * Connection give back nothing.
 */
#include "VirtualDesktop.h"

#include "support/TestChildren.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <thread>

namespace TestSupport {
namespace {

// Xvfb starts in a moment; several starting at once on a busy machine take far longer.
constexpr int kServerStartMs = 120000;

// The result points into the strings of args, so args must outlive it and stay unchanged until the
// exec. The null pointer at the end is how the exec calls find the end of the list.
std::vector<char*> Argv(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// Reads from fd until a line ends, the writer closes it, or the time is up.
std::string ReadLine(int fd, int timeoutMs)
{
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (text.find('\n') == std::string::npos) {
        // The time left is worked out anew each round, so the limit holds for the whole line and
        // not for each piece of it. When it runs out, the caller gets what has come so far.
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd wait { fd, POLLIN, 0 };
        if (poll(&wait, 1, int(left.count())) <= 0)
            break;
        char buffer[64];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        // A piece may reach past the line's end, so the text returned can hold the newline and
        // bytes after it; the caller cuts out what it needs.
        text.append(buffer, std::size_t(got));
    }
    return text;
}

// The environment of a program run on the display: the caller's, with each of added ("NAME=value")
// in place of a variable of the same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added)
{
    std::vector<std::string> all;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        // The name keeps its '=', so an added "DISPLAY=:99" replaces the caller's "DISPLAY=:0" but
        // leaves a variable whose name merely begins with DISPLAY.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(added.begin(), added.end(),
            [&name](const std::string& other) { return other.rfind(name, 0) == 0; });
        if (!replaced)
            all.push_back(entry);
    }
    all.insert(all.end(), added.begin(), added.end());
    return all;
}

} // namespace

// An empty picture, as ShotOf gives without a connection, is refused rather than written;
// otherwise the result is the PNG writer's own.
bool ScreenPicture::Save(const std::string& path) const
{
    if (pixels.empty())
        return false;
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    image->SetBits(pixels.data(), width, height, false);
    return ImageLib::WritePNG(path, *image);
}

// The part of a rectangle's pixels, 0 to 1, in which some colour channel differs by more than
// tolerance. The rectangle is cut to the pictures first. Of a 12 by 12 spot's 144 pixels, 22
// changed give 0.153 and 21 give 0.146.
double ChangedShare(const ScreenPicture& a, const ScreenPicture& b, int x, int y, int w, int h, int tolerance)
{
    // Pictures that cannot be compared count as wholly changed, so a failed shot does not pass for
    // a screen that stayed the same.
    if (a.pixels.empty() || b.pixels.empty() || a.width != b.width || a.height != b.height)
        return 1.0;
    const int right = std::min(x + w, a.width);
    const int bottom = std::min(y + h, a.height);
    int changed = 0;
    int all = 0;
    for (int row = std::max(y, 0); row < bottom; ++row) {
        for (int column = std::max(x, 0); column < right; ++column) {
            const std::uint32_t p = a.At(column, row);
            const std::uint32_t q = b.At(column, row);
            // The channels are compared one by one and the largest difference decides: 0x102030
            // against 0x102a31 differs by 1, 10 and 0, so it counts as 10. Alpha, above bit 23, is
            // left out.
            int most = 0;
            for (int shift = 0; shift < 24; shift += 8)
                most = std::max(most, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
            changed += most > tolerance ? 1 : 0;
            ++all;
        }
    }
    // A rectangle wholly outside the pictures holds no pixels; it counts as unchanged, and nothing
    // is divided by zero.
    return all == 0 ? 0.0 : double(changed) / all;
}

// With -displayfd the server picks a free display itself and writes its number once it takes
// connections. Reading the number is therefore also the wait for the server, and desktops started
// side by side do not fight over one display. A failure shows as a text in mError and an empty
// mDisplay.
VirtualDesktop::VirtualDesktop(int width, int height)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        mError = "no pipe for the display number";
        return;
    }
    std::vector<std::string> args = { "Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
        std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset" };
    std::vector<char*> argv = Argv(args);
    // Taken before the fork, because getpid in the child would give the child's own number.
    const pid_t test = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        TestSupport::EndWithTest(test);
        close(pipeFds[0]);
        // The server's messages are kept out of the test's output. The display number is not lost
        // with them, as it travels through the pipe's own descriptor, which stays open across the
        // exec.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execvp(argv[0], argv.data());
        // Reached only if the exec failed. _exit skips the exit handlers and the flushing of
        // output buffers that the child has copied from the test; 127 is the shell's status for a
        // command not found.
        _exit(127);
    }
    // The test's copy of the writing end must go before the read: while it is open, a server that
    // died at once would not end the pipe, and ReadLine would wait out the whole kServerStartMs.
    close(pipeFds[1]);
    mServerPid = int(pid);
    const std::string number = ReadLine(pipeFds[0], kServerStartMs);
    close(pipeFds[0]);
    // The number comes with its newline: for "99\n" the first other character is at 2, which makes
    // the display ":99". Position 0 means the line does not begin with a number.
    const std::size_t digits = number.find_first_not_of("0123456789");
    if (pid < 0 || number.empty() || digits == 0) {
        mError = "Xvfb did not start (scripts/install-deps.sh installs it)";
        return;
    }
    mDisplay = ":" + number.substr(0, digits);
}

VirtualDesktop::~VirtualDesktop()
{
    EndServer();
}

// Leaves the object as one without a server, so a second call, such as the destructor's after an
// earlier one, finds nothing to do, and Connection opens nothing any more.
void VirtualDesktop::EndServer()
{
    // The test's own connection goes first: one left open on a server that has gone would end the
    // test program at its next use.
    if (mConnection != nullptr) {
        XCloseDisplay(mConnection);
        mConnection = nullptr;
    }
    // Only a real child's number may reach kill: 0 would signal the test's whole process group and
    // -1 every process it may signal. The wait afterwards collects the child, so no zombie is
    // left.
    if (mServerPid > 0) {
        kill(mServerPid, SIGTERM);
        int status = 0;
        waitpid(mServerPid, &status, 0);
    }
    mServerPid = -1;
    mDisplay.clear();
}

// Runs the program to its end and returns its two outputs and exit status. There is no time limit:
// the call lasts until both output streams are closed and the program has ended. If it cannot be
// started on a display at all, the run comes back as ProgramRun starts out.
ProgramRun VirtualDesktop::RunOnDisplay(const std::string& program, const std::vector<std::string>& args,
    const std::vector<std::string>& env) const
{
    ProgramRun run;
    int outFds[2];
    int errFds[2];
    if (mDisplay.empty() || pipe(outFds) != 0)
        return run;
    if (pipe(errFds) != 0) {
        close(outFds[0]);
        close(outFds[1]);
        return run;
    }
    // Everything the child needs is made before the fork: the test's own threads may hold locks
    // that a forked child would wait for.
    std::vector<std::string> all = { program };
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv = Argv(all);
    std::vector<std::string> variables = env;
    // Passed as an added variable, so ChildEnvironment drops the caller's own DISPLAY and the
    // program cannot open on the desktop the tests were started from.
    variables.push_back("DISPLAY=" + mDisplay);
    std::vector<std::string> environment = ChildEnvironment(variables);
    std::vector<char*> envp = Argv(environment);
    const pid_t test = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        TestSupport::EndWithTest(test);
        close(outFds[0]);
        close(errFds[0]);
        dup2(outFds[1], 1);
        dup2(errFds[1], 2);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // As long as the test holds the writing ends itself, the reads below never see the end of the
    // streams.
    close(outFds[1]);
    close(errFds[1]);
    // Both streams are watched together: reading one to its end first could hang, with the child
    // blocked on the other's full pipe and so never closing the first.
    pollfd streams[2] = { { outFds[0], POLLIN, 0 }, { errFds[0], POLLIN, 0 } };
    std::string* texts[2] = { &run.out, &run.err };
    for (int openStreams = 2; openStreams > 0;) {
        if (poll(streams, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up without data also sets revents; the read then returns 0 and the stream is
            // closed below. Its descriptor becomes -1, which poll passes over, so the other stream
            // is waited for alone.
            if (streams[i].fd < 0 || streams[i].revents == 0)
                continue;
            char buffer[256];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, std::size_t(got));
                continue;
            }
            close(streams[i].fd);
            streams[i].fd = -1;
            --openStreams;
        }
    }
    for (const pollfd& stream : streams)
        if (stream.fd >= 0)
            close(stream.fd);
    int status = 0;
    // Only a normal exit sets the status; a program ended by a signal keeps the value ProgramRun
    // starts with.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

ProgramRun VirtualDesktop::RunXdotool(const std::vector<std::string>& args) const
{
    // xdotool types letters beyond ASCII only in a UTF-8 locale; C.UTF-8 is on every system. The
    // game and the desktop's other programs keep the caller's locale.
    return RunOnDisplay("xdotool", args, { "LC_ALL=C.UTF-8" });
}

// Anything on the error stream counts as a failure, even with exit status 0. The failure is
// recorded in the running test without ending it, so callers that ignore the result still show up
// in the report.
bool VirtualDesktop::XdotoolDo(const std::vector<std::string>& args) const
{
    const ProgramRun run = RunXdotool(args);
    if (run.status == 0 && run.err.empty())
        return true;
    std::string command = "xdotool";
    for (const std::string& arg : args)
        command += " " + arg;
    ADD_FAILURE() << command << " failed (exit status " << run.status << "): " << run.err;
    return false;
}

unsigned long VirtualDesktop::WindowOf(int pid) const
{
    // xdotool prints one window number a line and the first is taken; with no visible window of
    // that process the result is 0.
    std::istringstream windows(Xdotool({ "search", "--onlyvisible", "--pid", std::to_string(pid) }));
    unsigned long window = 0;
    windows >> window;
    return window;
}

namespace {

// Two values of xdotool's window geometry ("X=", "Y=" or "WIDTH=", "HEIGHT="); whether both came.
bool GeometryPair(
    const std::string& shell, const std::string& first, int& a, const std::string& second, int& b)
{
    // Each name is given with its '=' and must begin the line: "X=112" sets a to 112 when first is
    // "X=", and lines with other names are passed over. One value may already be written when the
    // result is false.
    std::istringstream lines(shell);
    bool haveA = false;
    bool haveB = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(first, 0) == 0) {
            a = std::atoi(line.c_str() + first.size());
            haveA = true;
        } else if (line.rfind(second, 0) == 0) {
            b = std::atoi(line.c_str() + second.size());
            haveB = true;
        }
    }
    return haveA && haveB;
}

} // namespace

bool VirtualDesktop::WindowOrigin(unsigned long window, int& x, int& y) const
{
    return GeometryPair(
        Xdotool({ "getwindowgeometry", "--shell", std::to_string(window) }), "X=", x, "Y=", y);
}

bool VirtualDesktop::WindowSize(unsigned long window, int& width, int& height) const
{
    return GeometryPair(Xdotool({ "getwindowgeometry", "--shell", std::to_string(window) }), "WIDTH=", width,
        "HEIGHT=", height);
}

// windowfocus sets the input focus directly at the server, so it needs no window manager, which a
// bare Xvfb does not have; --sync waits until the focus has arrived.
void VirtualDesktop::Focus(unsigned long window) const
{
    Xdotool({ "windowfocus", "--sync", std::to_string(window) });
}

void VirtualDesktop::MoveTo(unsigned long window, int x, int y) const
{
    XdotoolDo({ "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y) });
}

void VirtualDesktop::ClickAt(unsigned long window, int x, int y, int restMs) const
{
    ClickWith("1", window, x, y, restMs);
}

void VirtualDesktop::RightClickAt(unsigned long window, int x, int y, int restMs) const
{
    ClickWith("3", window, x, y, restMs);
}

// The place is counted from the window's top left corner. Button "1" is the left one and "3" the
// right. xdotool's sleep takes seconds, hence the division by 1000.0: 150 ms become 0.15, where a
// whole-number division would give 0.
void VirtualDesktop::ClickWith(
    const std::string& button, unsigned long window, int x, int y, int restMs) const
{
    // One xdotool run moves, rests and clicks: a program started less is a busy machine's while less
    // between the pointer's move and the click.
    XdotoolDo({ "mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
        "sleep", std::to_string(restMs / 1000.0), "click", button });
}

void VirtualDesktop::ClickRepeatedlyAt(unsigned long window, int x, int y, int count, int delayMs) const
{
    MoveTo(window, x, y);
    // Gives the window time to take in the pointer's move before the first press.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XdotoolDo({ "click", "--repeat", std::to_string(count), "--delay", std::to_string(delayMs), "1" });
}

// xdotool reports the pointer in screen coordinates, so the window's origin is taken off: 152 on
// the screen with the window at 40 gives 112. A pointer left of or above the window gives negative
// values. x and y are left alone when the result is false.
bool VirtualDesktop::PointerIn(unsigned long window, int& x, int& y) const
{
    int screenX = 0;
    int screenY = 0;
    int originX = 0;
    int originY = 0;
    if (!GeometryPair(Xdotool({ "getmouselocation", "--shell" }), "X=", screenX, "Y=", screenY)
        || !WindowOrigin(window, originX, originY))
        return false;
    x = screenX - originX;
    y = screenY - originY;
    return true;
}

// Asks the window to close the way a window manager's close button does, with a WM_DELETE_WINDOW
// message. The program decides what to do with it, so true means that the message was sent, not
// that the window is gone.
bool VirtualDesktop::Close(unsigned long window) const
{
    ::Display* display = Connection();
    if (display == nullptr)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    // Xlib only queues the message; this pushes it out and waits until the server has handled it.
    XSync(display, False);
    return sent != 0;
}

::Display* VirtualDesktop::Connection() const
{
    // An open that fails leaves the pointer null, so the next call tries again. Without a display
    // name none is tried.
    if (mConnection == nullptr && !mDisplay.empty())
        mConnection = XOpenDisplay(mDisplay.c_str());
    return mConnection;
}

ScreenPicture VirtualDesktop::Shot() const
{
    ::Display* display = Connection();
    if (display == nullptr)
        return {};
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    return ShotOf(0, 0, attributes.width, attributes.height);
}

// The pointer is fetched on its own because XGetImage, which ShotOf uses, leaves it out of the
// screen's picture. The colours are turned back from premultiplied to plain ones.
PointerPicture VirtualDesktop::Pointer() const
{
    PointerPicture picture;
    ::Display* display = Connection();
    if (display == nullptr)
        return picture;
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (cursor == nullptr)
        return picture;
    picture.width = cursor->width;
    picture.height = cursor->height;
    picture.hotX = cursor->xhot;
    picture.hotY = cursor->yhot;
    picture.pixels.reserve(std::size_t(cursor->width) * cursor->height);
    // Each pixel arrives as premultiplied ARGB in an unsigned long.
    for (std::size_t i = 0; i < std::size_t(cursor->width) * cursor->height; ++i) {
        const auto premultiplied = std::uint32_t(cursor->pixels[i]);
        const std::uint32_t alpha = premultiplied >> 24;
        std::uint32_t pixel = premultiplied & 0xff000000u;
        for (const int shift : { 16, 8, 0 }) {
            const std::uint32_t channel = premultiplied >> shift & 0xffu;
            // A channel of 64 under alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0 has no colour
            // to win back and would divide by zero; the cap keeps a channel larger than its alpha
            // from spilling into the next one.
            pixel |= (alpha == 0 ? 0 : std::min(255u, channel * 255 / alpha)) << shift;
        }
        picture.pixels.push_back(pixel);
    }
    XFree(cursor);
    return picture;
}

// The picture has the size asked for even where the rectangle leaves the screen, so its pixel
// (column, row) stands for the screen's (x + column, y + row).
ScreenPicture VirtualDesktop::ShotOf(int x, int y, int w, int h) const
{
    ScreenPicture picture;
    ::Display* display = Connection();
    if (display == nullptr || w <= 0 || h <= 0)
        return picture;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, root, &attributes);
    // Only the part on the screen is asked for: a rectangle reaching beyond it is an X error.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + w, attributes.width);
    const int bottom = std::min(y + h, attributes.height);
    picture.width = w;
    picture.height = h;
    // Opaque black stands for what lies beyond the screen. A rectangle wholly outside thus gives a
    // black picture, while a failed read gives an empty one.
    picture.pixels.assign(std::size_t(w) * std::size_t(h), 0xff000000u);
    if (right <= left || bottom <= top)
        return picture;
    XImage* image = XGetImage(
        display, root, left, top, unsigned(right - left), unsigned(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    // The server's usual layout (32 bits a pixel, red in the third byte, in this machine's byte
    // order) is copied row by row; any other is read pixel by pixel.
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000u
        && image->green_mask == 0xff00u && image->blue_mask == 0xffu
        && image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    for (int row = 0; row < bottom - top; ++row) {
        // Places the row within the full rectangle: with x = -10 and w = 100, left is 0, so
        // copying starts 10 pixels in and fills the other 90.
        std::uint32_t* to = picture.pixels.data() + std::size_t(row + top - y) * std::size_t(w) + (left - x);
        // Rows may be padded, so each one's start is reckoned from bytes_per_line and not from the
        // width.
        const char* from = image->data + std::ptrdiff_t(row) * image->bytes_per_line;
        for (int column = 0; column < right - left; ++column) {
            std::uint32_t pixel = 0;
            if (direct)
                std::memcpy(&pixel, from + std::ptrdiff_t(column) * 4, 4);
            else
                pixel = std::uint32_t(XGetPixel(image, column, row));
            // The top byte of a 24-bit screen's pixel carries no colour; it is set to opaque, so
            // that it has the same value throughout.
            to[column] = 0xff000000u | (pixel & 0xffffffu);
        }
    }
    XDestroyImage(image);
    return picture;
}

// Looks through the root's direct children, bottom of the stack first, and returns the first whose
// whole name matches, or 0. The window given as except is passed over, so a second window of the
// same name can be found.
unsigned long VirtualDesktop::WindowNamed(const std::string& name, unsigned long except) const
{
    ::Display* display = Connection();
    if (display == nullptr)
        return 0;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    unsigned long found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (children[i] == except)
            continue;
        // The name as its bytes, whatever its type: boxes name themselves in UTF-8, which xdotool
        // does not read.
        for (const Atom property : { netName, Atom(XA_WM_NAME) }) {
            Atom type = None;
            int format = 0;
            unsigned long length = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
            // The length is counted in units of 32 bits, so up to 4096 bytes of a name are read. A
            // window without the property gives no match here, and the other name is tried.
            XGetWindowProperty(display, children[i], property, 0, 1024, False, AnyPropertyType, &type,
                &format, &length, &left, &data);
            const bool same
                = data != nullptr && std::string(reinterpret_cast<const char*>(data), length) == name;
            if (data != nullptr)
                XFree(data);
            if (same) {
                found = children[i];
                break;
            }
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// An X server keeps no clipboard text itself: the owning program is asked to write it into a
// property of a window made here, and reports back with a SelectionNotify event. The result is
// empty if nobody owns the clipboard, the owner refuses, or no answer comes within two seconds.
std::string VirtualDesktop::ClipboardText() const
{
    // A connection of its own: the paste waits for the selection's events, which the shared
    // connection's looks at the screen must not take in.
    const std::unique_ptr<::Display, int (*)(::Display*)> connection(
        mDisplay.empty() ? nullptr : XOpenDisplay(mDisplay.c_str()),
        [](::Display* d) { return d != nullptr ? XCloseDisplay(d) : 0; });
    ::Display* display = connection.get();
    if (display == nullptr)
        return {};
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    if (XGetSelectionOwner(display, clipboard) == None)
        return {};
    // Never shown; it only gives the owner a place to put the text and an address for its answer.
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom pasted = XInternAtom(display, "QUORVIN_PASTED", False);
    XConvertSelection(
        display, clipboard, XInternAtom(display, "UTF8_STRING", False), pasted, window, CurrentTime);
    XFlush(display);
    std::string text;
    XEvent event {};
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        // Checked for in short steps, because a blocking wait for the event would hang the test if
        // the owner never answers.
        answered = XCheckTypedWindowEvent(display, window, SelectionNotify, &event) == True;
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An answer whose property is None means that the owner could not give the text as UTF-8.
    if (answered && event.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, pasted, 0, 1L << 24, False, AnyPropertyType, &type, &format,
            &count, &left, &data);
        if (data != nullptr) {
            text.assign(reinterpret_cast<const char*>(data), count);
            XFree(data);
        }
    }
    XDestroyWindow(display, window);
    return text;
}

} // namespace TestSupport
