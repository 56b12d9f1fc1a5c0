#pragma once

#include "game/FrontEnd/SG_Interface.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/gui/GuiProto.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/Widget.h"

#include <array>
#include <memory>
#include <string>

class PSButtonWidget;

// The strategy-guide viewer: a black framed panel showing the widget that a GUI prototype file
// builds (the strategy guide and the extra-content pages), with a close button in its top right
// corner (moved there at every Open, as each page sizes the panel). The application keeps one for the whole
// run; whoever opens it adds it as a child and is told through SG_Interface when the player closes it. A
// file's scripts run with the game's script API, as every GUI prototype's do: only the game's own data is
// shown here.
class SG_Widget : public Fw::Widget, public Fw::ButtonListener {
public:
    static constexpr int kCloseButton = 40;

    // path is not used (each Open names its file).
    explicit SG_Widget(const std::string& path);
    ~SG_Widget() override;

    // Shows the prototype file at path (".xml" appended unless it ends in it, in any case) centred
    // on the screen, and remembers owner. False when the file cannot be loaded or builds no
    // widget: the panel then shows the "SG_FLASH_ERROR" text and no content.
    bool Open(const std::string& path, SG_Interface* owner);

    void Draw(Graphics& g) override;
    // Shown, the viewer holds the keyboard focus; Escape acts as the close button.
    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnKeyDown(int key) override;
    // The close button tells the owner, once per click.
    void ButtonDepress(int id) override;

    Fw::Widget* GetContent() const { return mGuide.content.get(); }
    PSButtonWidget* GetCloseButton() const { return mCloseButton.get(); }
    const std::string& GetPath() const { return mGuide.path; }
    // Whom the close button tells: the last Open's owner, until that owner is forgotten.
    SG_Interface* GetOwner() const { return mOwner; }
    // The owner is going: the close button tells nobody until the next Open.
    void ForgetOwner() { mOwner = nullptr; }
    bool ShowsError() const { return mShowError; }

private:
    struct Guide {
        std::string path;
        Tesk::Gui::ProtoPtr proto;
        std::shared_ptr<Fw::Widget> content;
    };

    Guide mGuide;
    std::string mErrorText;
    SG_Interface* mOwner = nullptr;
    std::array<Fw::ImagePtr, 8> mBorder; // L, R, T, B, LT, RT, LB, RB
    std::unique_ptr<PSButtonWidget> mCloseButton;
    Fw::Font* mFont = nullptr; // the resource manager's
    bool mShowError = false;
};
