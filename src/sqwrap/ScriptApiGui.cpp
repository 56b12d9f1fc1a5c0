// The GUI classes of the script API: Gui.WidgetContainer, Gui.Widget and Gui.Props. Scripts only
// ever see them wrapped around objects of the program; calls that need an object and get none
// do nothing and answer null or false.

#include "sqwrap/ClassBinder.h"
#include "sqwrap/ScriptApi.h"
#include "velk/framework/gui/GuiProps.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

namespace Sqwrap {
// Property sets belong to their resources: a script never makes one of its own.
template <> struct OwnedByScript<Tesk::Gui::Props> : std::false_type {
};
} // namespace Sqwrap

namespace {

Fw::Widget* FindChild(Fw::WidgetContainer* container, int id)
{
    return container != nullptr ? container->FindChildById(id) : nullptr;
}

void MoveFront(Fw::WidgetContainer* container, Fw::Widget* widget)
{
    if (container != nullptr && widget != nullptr)
        container->MoveChildToFront(widget);
}

void MoveBack(Fw::WidgetContainer* container, Fw::Widget* widget)
{
    if (container != nullptr && widget != nullptr)
        container->MoveChildToBack(widget);
}

bool SetWholeText(Fw::Widget* widget, const std::string& text)
{
    return widget != nullptr && widget->SetText(text, -1);
}

bool SetIndexedText(Fw::Widget* widget, const std::string& text, int index)
{
    return widget != nullptr && widget->SetText(text, index);
}

void Move(Fw::Widget* widget, int x, int y)
{
    if (widget != nullptr)
        widget->MoveTo(x, y);
}

void SetColor(Fw::Widget* widget, int index, const Tesk::Color& colour)
{
    if (widget != nullptr)
        widget->SetColor(index, colour);
}

void ResizeBounds(Fw::Widget* widget, int x, int y, int w, int h)
{
    if (widget != nullptr)
        widget->SetBounds(x, y, w, h);
}

void ResizeRect(Fw::Widget* widget, const Fw::TRect<int>& rect)
{
    if (widget != nullptr)
        widget->SetRect(rect);
}

// The string value of key; null for a key of another kind, a missing key, a key that is no
// string or an instance that wraps no property set.
const char* FindProp(Tesk::Gui::Props* props, Sqwrap::Object key)
{
    if (props == nullptr || key.IsNull())
        return nullptr;
    key.Push();
    const HSQUIRRELVM vm = key.GetVm();
    const char* name = nullptr;
    const bool isString = sq_gettype(vm, -1) == OT_STRING && SQ_SUCCEEDED(sq_getstring(vm, -1, &name));
    sq_poptop(vm);
    if (!isString)
        return nullptr;
    const auto* value = props->FindAs<std::string>(name);
    return value != nullptr ? value->c_str() : nullptr;
}

} // namespace

void RegisterScriptWidget(Sqwrap::Host& host, const Sqwrap::Object& table)
{
    using Fw::Widget;
    using Fw::WidgetContainer;
    Sqwrap::ClassBinder<WidgetContainer> container(host, table, "WidgetContainer");
    container.Member("mX", &WidgetContainer::mX)
        .Member("mY", &WidgetContainer::mY)
        .Member("mWidth", &WidgetContainer::mWidth)
        .Member("mHeight", &WidgetContainer::mHeight)
        .Method("child", &FindChild)
        .Method("moveFront", &MoveFront)
        .Method("moveBack", &MoveBack);
    container.Finish();

    // The container's methods are inherited; its members are bound again, as the derived class's
    // own member table replaces the base's. The
    // parent link is read-only: writing it would not move the widget between child lists.
    Sqwrap::ClassBinder<Widget, WidgetContainer> widget(host, table, "Widget");
    widget.Member("mDisabled", &Widget::mDisabled)
        .Member("mId", &Widget::mId)
        .Member("mVisible", &Widget::mVisible)
        .Member("mX", &WidgetContainer::mX)
        .Member("mY", &WidgetContainer::mY)
        .Member("mWidth", &WidgetContainer::mWidth)
        .Member("mHeight", &WidgetContainer::mHeight)
        .Member("mParent", &WidgetContainer::mParent, true)
        .Method("move", &Move)
        .Method("setColor", &SetColor)
        .Overloads("resize", &ResizeBounds, &ResizeRect)
        .Overloads("setText", &SetWholeText, &SetIndexedText);
    widget.Finish();
}

void RegisterScriptProps(Sqwrap::Host& host, const Sqwrap::Object& table)
{
    Sqwrap::ClassBinder<Tesk::Gui::Props> props(host, table, "Props");
    props.Method("find", &FindProp);
    props.Finish();
}
