#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

// A desktop of its own for a whole-program test: a virtual X server (Xvfb) on a free display, with
// no window manager, driven as a player drives a desktop: the pointer moved and clicked and keys
// typed through xdotool, a window given the keyboard focus, a window closed with the close request
// a window manager sends, and the screen read back as a picture.
namespace TestSupport {

struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows top down

    std::uint32_t At(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    // Writes the picture as a PNG file; false when it could not be written.
    bool Save(const std::string& path) const;
};

struct PointerPicture : ScreenPicture {
    int hotX = 0;
    int hotY = 0;
};

// The share of pixels of the rectangle whose colour differs by more than tolerance in a channel.
double ChangedShare(
    const ScreenPicture& a, const ScreenPicture& b, int x, int y, int w, int h, int tolerance = 24);

// How a program run on the desktop ended: its exit status (-1 when it did not exit), its standard
// output and its error output.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

class VirtualDesktop {
public:
    // Starts Xvfb with one screen of width x height at 24 bits; Ok() tells whether it runs.
    VirtualDesktop(int width, int height);
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    bool Ok() const { return !mDisplay.empty(); }
    // ":<number>", for the DISPLAY of the programs that run on it.
    const std::string& Display() const { return mDisplay; }
    const std::string& Error() const { return mError; }

    // Runs a program with the arguments on this display, in the caller's environment with the
    // variables of env ("NAME=value") added: what it wrote and how it ended.
    ProgramRun RunOnDisplay(const std::string& program, const std::vector<std::string>& args,
        const std::vector<std::string>& env = {}) const;
    // Asks xdotool something (a search, a geometry): its standard output, empty when it found nothing.
    std::string Xdotool(const std::vector<std::string>& args) const { return RunXdotool(args).out; }
    // Has xdotool do something (type, key, click, move the pointer) and fails the running test with
    // xdotool's own words when it reports a failure: a non-zero exit or any complaint on its error
    // output (it skips a key name or a letter it cannot map and may still exit 0). False then.
    bool XdotoolDo(const std::vector<std::string>& args) const;
    // The first visible window of the process, 0 while it has none.
    unsigned long WindowOf(int pid) const;
    // A top-level window of that name other than `except`, 0 while there is none.
    unsigned long WindowNamed(const std::string& name, unsigned long except = 0) const;
    // The window's place on the screen.
    bool WindowOrigin(unsigned long window, int& x, int& y) const;
    // The window's size.
    bool WindowSize(unsigned long window, int& width, int& height) const;
    // Gives the window the keyboard focus, as a player's click does under a window manager.
    void Focus(unsigned long window) const;
    // The pointer onto (x, y) of the window.
    void MoveTo(unsigned long window, int x, int y) const;
    // The pointer onto (x, y) of the window, then a breath, then a left click there.
    void ClickAt(unsigned long window, int x, int y, int restMs = 200) const;
    // The same with the right button.
    void RightClickAt(unsigned long window, int x, int y, int restMs = 200) const;
    // The pointer onto (x, y) of the window, then count left clicks there, delayMs apart.
    void ClickRepeatedlyAt(unsigned long window, int x, int y, int count, int delayMs) const;
    // Where the pointer is, relative to the window's corner.
    bool PointerIn(unsigned long window, int& x, int& y) const;
    // Sends the window the close request of a window manager's close button.
    bool Close(unsigned long window) const;
    // The whole screen as it is now; an empty picture when it cannot be read.
    ScreenPicture Shot() const;
    // Ends the X server under the programs on it, as the end of a desktop session does: their
    // connections break. Nothing more runs on this desktop.
    void EndServer();
    // The clipboard's text as a program that pastes asks for it; empty when no program holds the
    // clipboard or its holder does not answer within two seconds.
    std::string ClipboardText() const;
    // The w x h rectangle of the screen from (x, y) as it is now, black where it lies beyond the
    // screen; an empty picture when it cannot be read.
    ScreenPicture ShotOf(int x, int y, int w, int h) const;
    // The pointer's picture as the X server shows it now (the screen's shots leave it out), its
    // pixels with their alpha not multiplied in; hotX, hotY is where it points. An empty picture
    // when it cannot be read.
    PointerPicture Pointer() const;

private:
    ProgramRun RunXdotool(const std::vector<std::string>& args) const;
    // The pointer onto (x, y) of the window, a rest of restMs, and a click of the button there.
    void ClickWith(const std::string& button, unsigned long window, int x, int y, int restMs) const;
    // The test's own connection to the display, opened at the first look and kept: a look at the
    // screen is taken many times a second.
    _XDisplay* Connection() const;

    int mServerPid = -1;
    mutable _XDisplay* mConnection = nullptr;
    std::string mDisplay;
    std::string mError;
};

} // namespace TestSupport
