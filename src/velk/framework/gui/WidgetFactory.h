#pragma once

#include <memory>
#include <string>

namespace Fw {
class Widget;
}

namespace Tesk::Gui {

class Proto;
class WidgetWrapper;

// Builds the widget of one kind of prototype (its type, compared without regard to case). The
// factories form one list for the whole program: each links itself in at its head when it is
// constructed and unlinks itself when it is destroyed; Proto::CreateWidget moves the one it
// uses to the head.
//
// Threads: the list is built before main starts and changes only on the main thread.
class WidgetFactory {
public:
    explicit WidgetFactory(std::string name);
    virtual ~WidgetFactory();
    WidgetFactory(const WidgetFactory&) = delete;
    WidgetFactory& operator=(const WidgetFactory&) = delete;

    // The widget of proto; its count owns the whole object. parent is the group that receives its
    // commands (may be null).
    virtual std::shared_ptr<Fw::Widget> Create(Proto& proto, WidgetWrapper* parent) = 0;

    const std::string& GetName() const { return mName; }

    // The factory of type (case ignored), moved to the head of the list; null when none matches.
    static WidgetFactory* Find(const std::string& type);

private:
    std::string mName;
    WidgetFactory* mNext = nullptr;
};

// Groups ("" and "Group"): a WidgetWrapper.
class GroupFactory : public WidgetFactory {
public:
    using WidgetFactory::WidgetFactory;
    std::shared_ptr<Fw::Widget> Create(Proto& proto, WidgetWrapper* parent) override;
};

// Lists ("List"): a MyList, answered as its list part.
class ListFactory : public WidgetFactory {
public:
    using WidgetFactory::WidgetFactory;
    std::shared_ptr<Fw::Widget> Create(Proto& proto, WidgetWrapper* parent) override;
};

// Buttons ("Button"): a MyButton, answered as its button part.
class ButtonFactory : public WidgetFactory {
public:
    using WidgetFactory::WidgetFactory;
    std::shared_ptr<Fw::Widget> Create(Proto& proto, WidgetWrapper* parent) override;
};

} // namespace Tesk::Gui
