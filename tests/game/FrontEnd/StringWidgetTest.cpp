/*
 * Draws one text widget in both states of its disabled flag and judges by whether render calls
 * were recorded.
 */
#include "game/FrontEnd/StringWidget.h"
#include "FrontEndWorld.h"
#include "game/FrontEnd/FrontEndParts.h"
#include "support/RecordingRender.h"
#include "velk/framework/render/Graphics.h"

#include <gtest/gtest.h>

namespace {

// The note draws its text only while disabled; enabled, it draws nothing.
TEST(StringWidgetTest, DrawsOnlyWhileDisabled)
{
    FrontEndTest::FrontEndWorld world;
    StringWidget note(512, 650, "1024 x 768", FrontFont("FONT_MENU_BUTTON"), Tesk::Color::White);
    for (const bool disabled : { false, true }) {
        note.SetDisabled(disabled);
        // A new recorder for each pass, so calls made in one state cannot count for the other.
        TestSupport::RecordingRender render;
        {
            Graphics g(&render);
            note.Draw(g);
        }
        EXPECT_EQ(render.calls.empty(), !disabled) << "disabled " << disabled;
    }
}

} // namespace
