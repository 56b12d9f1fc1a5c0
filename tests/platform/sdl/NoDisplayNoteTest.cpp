// The line a run without a display prints: only when SDL fell back to an unseen window on its own.
#include "platform/sdl/NoDisplayNote.h"

#include <gtest/gtest.h>

namespace NoDisplayNoteTest {

// The first four fields are passed to NoDisplayNote in this order. A nullptr in asked, display or
// wayland is an unset variable; in inUse it means there is no driver.
struct Case {
    const char* asked;
    const char* inUse;
    const char* display;
    const char* wayland;
    const char* expected; // a part of the note, or nullptr for none
};

// An empty request counts as none, and an empty DISPLAY as unset, so the second case still gets a
// note. Asking for "offscreen" by name silences it, as does a driver that shows windows.
TEST(NoDisplayNoteTest, SaysWhatIsMissingOnlyWhenNobodyAskedForAnUnseenWindow)
{
    const Case cases[] = {
        { nullptr, "offscreen", nullptr, nullptr, "No display (DISPLAY is unset, WAYLAND_DISPLAY is unset)" },
        { "", "offscreen", "", nullptr, "DISPLAY is unset" },
        { nullptr, "dummy", ":7", nullptr, "DISPLAY=\":7\" cannot be opened, WAYLAND_DISPLAY is unset" },
        { nullptr, "offscreen", nullptr, "wayland-0", "WAYLAND_DISPLAY=\"wayland-0\" cannot be opened" },
        { "offscreen", "offscreen", nullptr, nullptr, nullptr },
        { nullptr, "x11", ":0", nullptr, nullptr },
        { nullptr, "wayland", nullptr, "wayland-0", nullptr },
        { nullptr, nullptr, nullptr, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        const std::string note = Plat::NoDisplayNote(c.asked, c.inUse, c.display, c.wayland);
        // The nullptr checks come first because a std::string cannot be built from a null pointer.
        SCOPED_TRACE(std::string(c.inUse ? c.inUse : "(none)") + " asked " + (c.asked ? c.asked : "(unset)"));
        if (!c.expected) {
            EXPECT_EQ(note, "");
            continue;
        }
        // Only a part is compared, so the wording around it may change; the command to run without
        // a display must appear in each note.
        EXPECT_NE(note.find(c.expected), std::string::npos) << note;
        EXPECT_NE(note.find("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QUORVIN_MSGBOX=ok ./quorvin"),
            std::string::npos)
            << note;
        EXPECT_EQ(note.find('\n'), std::string::npos) << note;
    }
}

} // namespace NoDisplayNoteTest
