#include "game/FrontEnd/InGameMenu.h"
#include "FrontEndWorld.h"
#include "game/FrontEnd/MenuPanel.h"
#include "game/FrontEnd/OptionsMenu.h"
#include "game/FrontEnd/QuitDialog.h"
#include "game/InLevel/PSButtonWidget.h"
#include "velk/_tesk/properties/AppProps.h"

#include <gtest/gtest.h>

namespace {

using namespace FrontEndTest;

class InGameMenuTest : public ::testing::Test {
protected:
    InGameMenuTest() { SetAppProps(&props); }
    ~InGameMenuTest() override { SetAppProps(nullptr); }

    bool OwnButtonsShown(InGameMenu& menu) const
    {
        for (const int id : { InGameMenu::kContinue, InGameMenu::kOptions, InGameMenu::kMainMenu }) {
            if (menu.GetButton(id)->mParent != &screen)
                return false;
        }
        return true;
    }

    Velk::AppProps props;
    FrontEndWorld world;
    Screen screen;
    Clicks hud;
};

// Four buttons, or three without Restart where the HUD is the Ruvo variant; a "Ruvo" set to false
// counts as missing.
TEST_F(InGameMenuTest, RuvoHasNoRestart)
{
    {
        InGameMenu menu(&hud, nullptr);
        ASSERT_NE(menu.GetButton(InGameMenu::kRestart), nullptr);
        EXPECT_EQ(menu.GetButton(InGameMenu::kContinue)->GetRect().mY + 26, 336);
    }
    for (const bool ruvo : { false, true }) {
        props.Set("Ruvo", ruvo);
        InGameMenu menu(&hud, nullptr);
        for (const int id : { InGameMenu::kContinue, InGameMenu::kOptions, InGameMenu::kMainMenu })
            EXPECT_NE(menu.GetButton(id), nullptr) << "Ruvo " << ruvo << ", button " << id;
        EXPECT_EQ(menu.GetButton(InGameMenu::kRestart) != nullptr, !ruvo) << "Ruvo " << ruvo;
    }
}

// Main menu and Restart hide the menu and ask; Cancel reaches the HUD (which shows the menu again),
// OK reaches the HUD with the question gone. Nothing else of theirs reaches the HUD.
TEST_F(InGameMenuTest, TheConfirmationsAskFirst)
{
    InGameMenu menu(&hud, nullptr);
    menu.Show(&screen);
    menu.ButtonDepress(InGameMenu::kRestart);
    EXPECT_FALSE(menu.IsShown());
    ASSERT_NE(menu.GetRestartDialog(), nullptr);
    EXPECT_EQ(menu.GetRestartDialog()->mParent, &screen);
    EXPECT_TRUE(menu.IsConfirmationOpen());
    EXPECT_TRUE(hud.ids.empty());
    menu.GetRestartDialog()->ButtonDepress(InGameConfirmationDialog::kCancel);
    EXPECT_FALSE(menu.IsConfirmationOpen());
    EXPECT_EQ(hud.ids, std::vector<int> { InGameMenu::kCancel });
    menu.Show(&screen);
    EXPECT_TRUE(OwnButtonsShown(menu));
    menu.ButtonDepress(InGameMenu::kMainMenu);
    ASSERT_NE(menu.GetExitDialog(), nullptr);
    menu.GetExitDialog()->ButtonDepress(InGameConfirmationDialog::kExitOk);
    EXPECT_EQ(menu.GetExitDialog(), nullptr);
    EXPECT_EQ(hud.ids, (std::vector<int> { InGameMenu::kCancel, InGameMenu::kQuitConfirmed }));
    menu.Show(&screen);
    menu.ButtonDepress(InGameMenu::kRestart);
    menu.GetRestartDialog()->ButtonDepress(InGameConfirmationDialog::kRestartOk);
    EXPECT_EQ(hud.ids.back(), InGameMenu::kRestartConfirmed);
    EXPECT_FALSE(menu.IsConfirmationOpen());
}

// Options take the place of the menu's own buttons; Back brings them back and the options go.
// Continue and the options' other buttons go on to the HUD.
TEST_F(InGameMenuTest, OptionsAsASubMenu)
{
    InGameMenu menu(&hud, nullptr);
    menu.Show(&screen);
    menu.ButtonDepress(InGameMenu::kOptions);
    EXPECT_TRUE(menu.GetOptions()->IsShown());
    EXPECT_EQ(menu.GetButton(InGameMenu::kContinue)->mParent, nullptr);
    menu.GetOptions()->ButtonDepress(OptionsMenu::kBack);
    EXPECT_FALSE(menu.GetOptions()->IsShown());
    EXPECT_TRUE(OwnButtonsShown(menu));
    EXPECT_TRUE(hud.ids.empty()) << "Options and Back stay in the menu";
    menu.ButtonDepress(InGameMenu::kContinue);
    menu.ButtonDepress(OptionsMenu::kCredits);
    EXPECT_EQ(hud.ids, (std::vector<int> { InGameMenu::kContinue, OptionsMenu::kCredits }));
    menu.ButtonDepress(InGameMenu::kOptions);
    menu.Hide(&screen);
    EXPECT_FALSE(menu.GetOptions()->IsShown()) << "hiding the menu hides its options";
}

// The menu's panel lies under its buttons and takes the points beside them; the options bring
// their own panel in its place, and Back brings the menu's panel back under its buttons.
TEST_F(InGameMenuTest, EachMenuOnItsPanel)
{
    const auto at = [this](Fw::TPoint<int> point) {
        int x = 0, y = 0;
        return screen.GetWidgetAt(point.mX, point.mY, x, y);
    };
    const Fw::TPoint<int> continueButton { 512, 336 }, besideContinue { 340, 300 },
        optionsCorner { 320, 240 };
    InGameMenu menu(&hud, nullptr);
    menu.Show(&screen);
    ASSERT_NE(menu.GetPanel(), nullptr);
    EXPECT_EQ(at(continueButton), menu.GetButton(InGameMenu::kContinue));
    EXPECT_EQ(at(besideContinue), menu.GetPanel());
    EXPECT_EQ(at(optionsCorner), nullptr);
    menu.ButtonDepress(InGameMenu::kOptions);
    EXPECT_EQ(menu.GetPanel()->mParent, nullptr);
    EXPECT_EQ(at(optionsCorner), menu.GetOptions()->GetPanel());
    menu.GetOptions()->ButtonDepress(OptionsMenu::kBack);
    EXPECT_EQ(at(optionsCorner), nullptr);
    EXPECT_EQ(at(besideContinue), menu.GetPanel());
    EXPECT_EQ(at(continueButton), menu.GetButton(InGameMenu::kContinue));
    menu.Hide(&screen);
    EXPECT_EQ(at(besideContinue), nullptr);
}

} // namespace
