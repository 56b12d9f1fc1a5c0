#pragma once

#include "velk/framework/widgets/ListListener.h"
#include "velk/framework/widgets/ListWidget.h"
#include "velk/framework/widgets/ScrollbarWidget.h"

#include <memory>
#include <string>

namespace Tesk::Gui {

class Proto;
class WidgetWrapper;

// A list built from a prototype, its own listener, with a scroll bar of its own (id -11): a click on
// a line sends "command.text" + " " + the line's index to the group that receives its commands, or
// "LIClicked:" + the index when the prototype has no command text and the list an id of 0 or more.
// The prototype must outlive the list (the resource that owns it keeps it).
class MyList : public Fw::ListListener, public Fw::ListWidget {
public:
    static constexpr int kScrollbarId = -11;

    MyList(Proto& proto, WidgetWrapper* commandTarget);

    void ListLineClicked(int id, int index, int clicks) override;

private:
    Proto* mProto;
    std::string mName; // idx in decimal
    std::shared_ptr<Fw::ScrollbarWidget> mScrollbar;
    WidgetWrapper* mCommandTarget;
};

} // namespace Tesk::Gui
