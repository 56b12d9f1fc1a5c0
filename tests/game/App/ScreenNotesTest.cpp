#include "game/App/ScreenNotes.h"

#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whoever follows the game by its log (the play tests) reads each screen's line as soon as it is
// noted, with no later message to push it out: the file holds it, whole, before anything else is
// written. The file is read as it is, without flushing the log first.
TEST(ScreenNotesTest, EachNoteIsInTheLogFileAtOnce)
{
    const TestSupport::ScopedLog log("ScreenNotesTest");
    NoteScreen("Photo flies away");
    EXPECT_NE(TestSupport::ReadFile(log.File()).find("Photo flies away\n"), std::string::npos)
        << TestSupport::ReadFile(log.File());
    NoteScreen("Photo gone");
    const std::string content = TestSupport::ReadFile(log.File());
    EXPECT_NE(content.find("Photo flies away\nPhoto gone\n"), std::string::npos) << content;
}

} // namespace
