#include "VirtualDesktop.h"

#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace TestSupport {
namespace {

constexpr int kServerStartMs = 15000;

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
        text.append(buffer, std::size_t(got));
    }
    return text;
}

// An Xlib connection to the display for the length of a scope.
class Connection {
public:
    explicit Connection(const std::string& display)
        : mDisplay(XOpenDisplay(display.c_str()))
    {
    }
    ~Connection()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ::Display* Get() const { return mDisplay; }

private:
    ::Display* mDisplay;
};

} // namespace

bool ScreenPicture::Save(const std::string& path) const
{
    if (pixels.empty())
        return false;
    boost::intrusive_ptr<Fw::MemoryImage> image(new Fw::MemoryImage);
    image->SetBits(pixels.data(), width, height, false);
    return ImageLib::WritePNG(path, *image);
}

double ChangedShare(const ScreenPicture& a, const ScreenPicture& b, int x, int y, int w, int h, int tolerance)
{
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
            int most = 0;
            for (int shift = 0; shift < 24; shift += 8)
                most = std::max(most, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
            changed += most > tolerance ? 1 : 0;
            ++all;
        }
    }
    return all == 0 ? 0.0 : double(changed) / all;
}

VirtualDesktop::VirtualDesktop(int width, int height)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        mError = "no pipe for the display number";
        return;
    }
    std::vector<std::string> args = { "Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
        std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset" };
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        std::vector<char*> argv = Argv(args);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    mServerPid = int(pid);
    const std::string number = ReadLine(pipeFds[0], kServerStartMs);
    close(pipeFds[0]);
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

void VirtualDesktop::EndServer()
{
    if (mServerPid > 0) {
        kill(mServerPid, SIGTERM);
        int status = 0;
        waitpid(mServerPid, &status, 0);
    }
    mServerPid = -1;
    mDisplay.clear();
}

ProgramRun VirtualDesktop::RunOnDisplay(
    const std::string& program, const std::vector<std::string>& args) const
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
    std::vector<std::string> all = { program };
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        close(outFds[0]);
        close(errFds[0]);
        dup2(outFds[1], 1);
        dup2(errFds[1], 2);
        setenv("DISPLAY", mDisplay.c_str(), 1);
        // xdotool types letters beyond ASCII only in a UTF-8 locale; C.UTF-8 is on every system.
        setenv("LC_ALL", "C.UTF-8", 1);
        std::vector<char*> argv = Argv(all);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(outFds[1]);
    close(errFds[1]);
    pollfd streams[2] = { { outFds[0], POLLIN, 0 }, { errFds[0], POLLIN, 0 } };
    std::string* texts[2] = { &run.out, &run.err };
    for (int openStreams = 2; openStreams > 0;) {
        if (poll(streams, 2, -1) < 0)
            break;
        for (int i = 0; i < 2; ++i) {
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
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

bool VirtualDesktop::XdotoolDo(const std::vector<std::string>& args) const
{
    const ProgramRun run = RunOnDisplay("xdotool", args);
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
    MoveTo(window, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
    XdotoolDo({ "click", "1" });
}

void VirtualDesktop::RightClickAt(unsigned long window, int x, int y, int restMs) const
{
    MoveTo(window, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(restMs));
    XdotoolDo({ "click", "3" });
}

void VirtualDesktop::ClickRepeatedlyAt(unsigned long window, int x, int y, int count, int delayMs) const
{
    MoveTo(window, x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XdotoolDo({ "click", "--repeat", std::to_string(count), "--delay", std::to_string(delayMs), "1" });
}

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

bool VirtualDesktop::Close(unsigned long window) const
{
    const Connection connection(mDisplay);
    ::Display* display = connection.Get();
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
    XSync(display, False);
    return sent != 0;
}

ScreenPicture VirtualDesktop::Shot() const
{
    ScreenPicture picture;
    const Connection connection(mDisplay);
    ::Display* display = connection.Get();
    if (display == nullptr)
        return picture;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes {};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(
        display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)]
                = 0xff000000u | std::uint32_t(XGetPixel(image, x, y) & 0xffffffu);
    XDestroyImage(image);
    return picture;
}

unsigned long VirtualDesktop::WindowNamed(const std::string& name) const
{
    const Connection connection(mDisplay);
    ::Display* display = connection.Get();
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
        // The name as its bytes, whatever its type: boxes name themselves in UTF-8, which xdotool
        // does not read.
        for (const Atom property : { netName, Atom(XA_WM_NAME) }) {
            Atom type = None;
            int format = 0;
            unsigned long length = 0;
            unsigned long left = 0;
            unsigned char* data = nullptr;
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

std::string VirtualDesktop::ClipboardText() const
{
    const Connection connection(mDisplay);
    ::Display* display = connection.Get();
    if (display == nullptr)
        return {};
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    if (XGetSelectionOwner(display, clipboard) == None)
        return {};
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
        answered = XCheckTypedWindowEvent(display, window, SelectionNotify, &event) == True;
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
