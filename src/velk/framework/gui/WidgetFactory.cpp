/*
 * Finds the builder for a prototype's type name in a linked list threaded through the factory
 * objects themselves. Constructors and destructors maintain the list, and each successful search
 * reorders it, so kinds in frequent use are found early.
 */
#include "velk/framework/gui/WidgetFactory.h"

#include "velk/core/TextUtils.h"
#include "velk/framework/gui/MyButton.h"
#include "velk/framework/gui/MyList.h"
#include "velk/framework/gui/WidgetWrapper.h"

namespace Tesk::Gui {

namespace {

WidgetFactory*& Head()
{
    // A local static is ready for the first factory constructor that asks, whatever order the
    // static objects of different source files are built in.
    static WidgetFactory* head = nullptr;
    return head;
}

// The built-in kinds, each pushed at the head of the list in this order.
GroupFactory gUnnamedGroupFactory("");
GroupFactory gGroupFactory("Group");
ListFactory gListFactory("List");
ButtonFactory gButtonFactory("Button");

} // namespace

WidgetFactory::WidgetFactory(std::string name)
    : mName(std::move(name))
    , mNext(Head())
{
    Head() = this;
}

WidgetFactory::~WidgetFactory()
{
    // Walking the links rather than the nodes makes removing the head the same store as removing
    // an inner node.
    for (WidgetFactory** link = &Head(); *link != nullptr; link = &(*link)->mNext) {
        if (*link == this) {
            *link = mNext;
            break;
        }
    }
}

WidgetFactory* WidgetFactory::Find(const std::string& type)
{
    for (WidgetFactory** link = &Head(); *link != nullptr; link = &(*link)->mNext) {
        WidgetFactory* factory = *link;
        if (CompareNoCase(factory->mName, type) == 0) {
            *link = factory->mNext;
            // The factory was unlinked just before, so its old neighbours stay joined. Searching
            // "list" in Button, List, Group leaves List, Button, Group.
            factory->mNext = Head();
            Head() = factory;
            return factory;
        }
    }
    return nullptr;
}

std::shared_ptr<Fw::Widget> GroupFactory::Create(Proto& proto, WidgetWrapper* parent)
{
    return std::make_shared<WidgetWrapper>(proto, parent);
}

std::shared_ptr<Fw::Widget> ListFactory::Create(Proto& proto, WidgetWrapper* parent)
{
    auto list = std::make_shared<MyList>(proto, parent);
    // The aliasing constructor shares the count of the whole MyList while pointing at its widget
    // part.
    return std::shared_ptr<Fw::Widget>(list, static_cast<Fw::ListWidget*>(list.get()));
}

std::shared_ptr<Fw::Widget> ButtonFactory::Create(Proto& proto, WidgetWrapper* parent)
{
    auto button = std::make_shared<MyButton>(proto, parent);
    return std::shared_ptr<Fw::Widget>(button, static_cast<Fw::ButtonWidget*>(button.get()));
}

} // namespace Tesk::Gui
