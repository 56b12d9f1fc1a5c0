#include "game/FrontEnd/MainScreen.h"

#include "game/GameApp.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileServices.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/widgets/ButtonWidget.h"

MainScreen::MainScreen()
    : mPlay(std::make_unique<Fw::ButtonWidget>(kPlayButton, this))
{
    SetBounds(0, 0, 1024, 768);
    mPlay->mLabel = "Play";
    mPlay->SetBounds(432, 640, 160, 48);
    if (GameApp* app = GameApp::Instance()) {
        mPlay->mLabel = app->CommonText("MENU_PLAY");
        if (Fw::ResourceManager* resources = app->GetResourceManager())
            mPlay->SetFont(resources->GetFont("FONT_BODY"));
    }
    AddChild(mPlay.get());
}

MainScreen::~MainScreen()
{
    RemoveChild(mPlay.get());
}

void MainScreen::Draw(Graphics& g)
{
    g.SetColor(Tesk::Color(24, 40, 64, 255));
    g.FillRect(0, 0, mWidth, mHeight);
}

void MainScreen::ButtonDepress(int id)
{
    if (id != kPlayButton)
        return;
    GameApp* app = GameApp::Instance();
    if (!app)
        return;
    // Nothing is saved for the stand-in record of no player: the first Play makes a player, so that
    // the game is kept from the first start on.
    if (ProfileManager* profiles = GetProfileManager();
        profiles != nullptr && GetCurrentProfileName() == ProfileManager::kDefaultName)
        profiles->SwitchToProfile(kFirstPlayerName);
    app->RemoveMainScreen();
    app->ContinueGame();
}
