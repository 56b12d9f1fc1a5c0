#pragma once

#include "sqwrap/Object.h"
#include "velk/core/Color.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/image/Image.h"
#include "velk/framework/widgets/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Tesk::Gui {

class Proto;

// A group built from a prototype: it draws a back colour, a frame, a back image and a text, owns
// the widgets of its child prototypes, and may be driven by a script class named by its
// "class.path" property. Commands of the buttons inside climb from group to group: a group's
// script may handle them; what reaches the topmost group unhandled is posted as an application
// command (PostAppCommand).
//
// The script class is called with (this group as a Gui.Widget, the prototype as a Gui.Props); its
// instance may have onUpdate (seconds), onMouseDown (x, y, button, clicks), onSetText (text,
// index) and onCommand (command, sender), each looked up at every call.
//
// Main thread only.
class WidgetWrapper : public Fw::Widget {
public:
    // Builds the group from proto: its look, the common settings, its children and its script.
    // commandTarget is the group that receives the commands this one leaves unhandled (may be null).
    WidgetWrapper(Proto& proto, WidgetWrapper* commandTarget);
    // Removes and releases the children, leaves the parent, then releases the script instance.
    ~WidgetWrapper() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void Advance(float units) override;
    void Draw(Graphics& g) override;
    // The script's onSetText first; index -1 sets the text, index -3 with "!img:path" the back
    // image (sized from the image while the group has no size). False for anything else.
    bool SetText(const std::string& text, int index) override;
    void MouseDown(int x, int y, int button, int clicks) override;

    // Adds widget as a child and keeps it alive with the group.
    virtual void AddChildWidget(const std::shared_ptr<Fw::Widget>& widget);
    // The script's onCommand first, then the command target's OnCommand, and at the top
    // PostAppCommand. Always true.
    virtual bool OnCommand(const std::string& command, Fw::Widget* sender);

    const std::string& GetText() const { return mText; }
    const std::string& GetScriptPath() const { return mScriptPath; }
    const Sqwrap::Object& GetScriptInstance() const { return mScriptInstance; }
    Fw::Image* GetBackImage() const { return mBackImage.get(); }

private:
    // Finds or runs the script class named by "class.path" and makes its instance.
    void CreateScriptInstance(Proto& proto);
    // The member name of the script instance; null when there is no instance or no such member.
    Sqwrap::Object ScriptMember(const char* name) const;

    Fw::FontPtr mFont;
    std::vector<std::shared_ptr<Fw::Widget>> mChildWidgets;
    std::string mText;
    std::string mScriptPath;
    Sqwrap::Object mScriptInstance;
    WidgetWrapper* mCommandTarget;
    Tesk::Color mBackColor { 0, 0, 0, 0 };
    Tesk::Color mFrameColor { 0, 0, 0, 0 };
    Tesk::Color mTextColor { 255, 255, 255, 255 };
    Fw::ImagePtr mBackImage;
    unsigned mBackFlags = 255;
    unsigned mAlignFlags = 4;
};

// Sets up the widget part of every kind built from proto: bounds, hand cursor, disabled,
// visibility (shown unless visible is 0) and id.
void ApplyCommonSettings(Fw::Widget& widget, const Proto& proto);

// The image of the file at path through the application's image-file factory; null when there is
// none or the file cannot be loaded.
Fw::ImagePtr LoadImageFile(const std::string& path);

// True when text begins with "!img:" (case ignored).
bool IsImageText(const std::string& text);

} // namespace Tesk::Gui
