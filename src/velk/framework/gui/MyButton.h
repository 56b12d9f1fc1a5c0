#pragma once

#include "velk/framework/widgets/ButtonListener.h"
#include "velk/framework/widgets/ButtonWidget.h"

#include <string>

namespace Tesk::Gui {

class Proto;
class WidgetWrapper;

// A button built from a prototype, its own listener: a click sends "command.text" + " " + its idx
// to the group that receives its commands, or "ButtonDepress" when the prototype has no command
// text and the button an id of 0 or more. The prototype must outlive the button (the resource
// that owns it keeps it).
class MyButton : public Fw::ButtonListener, public Fw::ButtonWidget {
public:
    MyButton(Proto& proto, WidgetWrapper* commandTarget);

    // Index -3 only: "!img:path" (the prefix may be left out) sets the normal image, which sizes a
    // button that has no size; an empty path drops it.
    bool SetText(const std::string& text, int index) override;
    void ButtonDepress(int id) override;

private:
    Proto* mProto;
    std::string mName; // idx in decimal
    WidgetWrapper* mCommandTarget;
};

} // namespace Tesk::Gui
