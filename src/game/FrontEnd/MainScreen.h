#pragma once

#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/Widget.h"

#include <memory>

namespace Fw {
class ButtonWidget;
}

// The main menu. For now a plain screen with one button ("MENU_PLAY" of "STR_COMMON", "Play"
// without the application), which goes on with the game:
// the menu goes and the next step of the game starts (GameApp::ContinueGame). With no player yet,
// Play first makes the player kFirstPlayerName the current one.
class MainScreen : public Fw::Widget, public Fw::ButtonListener {
public:
    static constexpr int kPlayButton = 1;
    static constexpr const char* kFirstPlayerName = "Player";

    MainScreen();
    ~MainScreen() override;

    void Draw(Graphics& g) override;
    void ButtonDepress(int id) override;

    Fw::ButtonWidget* GetPlayButton() const { return mPlay.get(); }

private:
    std::unique_ptr<Fw::ButtonWidget> mPlay;
};
