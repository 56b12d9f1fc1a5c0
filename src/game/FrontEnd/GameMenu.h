#pragma once

#include "velk/core/GCRefable.h"
#include "velk/framework/widgets/ButtonListener.h"

#include <memory>
#include <string>
#include <vector>

class MenuPanel;
class PSButtonWidget;

namespace Fw {
class WidgetManager;
}

// A menu of buttons shown and hidden together, placed straight into the widget manager: every event
// of its buttons goes on to the owner. Main thread only.
class GameMenu : public Fw::ButtonListener, public Tesk::GCRefable {
public:
    // One button of CreateButtons.
    struct ButtonPlace {
        int id;
        std::string image;
        std::string overImage;
        int x; // centre
        int y;
    };

    // owner (not owned) hears every button event.
    explicit GameMenu(Fw::ButtonListener* owner);
    // Every button leaves its parent and is deleted.
    ~GameMenu() override;

    void ButtonPress(int id) override;
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
    void ButtonMouseLeave(int id) override;

    // Unless shown already: the panel, then the buttons go into the manager.
    virtual void Show(Fw::WidgetManager* manager);
    // The panel and the buttons leave the manager.
    virtual void Hide(Fw::WidgetManager* manager);
    // Plain game buttons centred on their places, their listener the menu.
    virtual void CreateButtons(const std::vector<ButtonPlace>& places);

    bool IsShown() const { return mShown; }
    // The button of that id, or null.
    PSButtonWidget* GetButton(int id) const;
    // The board shown under the menu: the image of that id centred on (x, y).
    void SetPanel(const std::string& imageId, int x, int y);
    // The board, or null when the menu has none.
    MenuPanel* GetPanel() const { return mPanel.get(); }

    // Written directly by the in-level HUD as well.
    bool mShown = false;

protected:
    Fw::ButtonListener* mOwner;
    std::vector<std::unique_ptr<PSButtonWidget>> mButtons;
    std::unique_ptr<MenuPanel> mPanel;
};
