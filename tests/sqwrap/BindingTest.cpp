/*
 * Binds C++ value classes, pointer-wrapped classes and free functions into a Squirrel host and
 * checks how calls cross the boundary in both directions. The fixture opens a host, registers the
 * classes and functions in its root table, and places two of its own C++ objects there for scripts
 * to use. Tests evaluate script expressions as text and compare the result, with "error" standing
 * for a failed call. Some then look at the C++ objects, the recorded reports or the live-object
 * counter to confirm the effect outside the script.
 */
#include "sqwrap/ClassBinder.h"

#include "sqwrap/Host.h"
#include "sqwrap/HostHandlers.h"
#include "support/ReportRecorder.h"
#include "support/ScopedLog.h"
#include "support/ScriptEval.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A value class that counts its live objects.
struct Box2 {
    Box2() { ++live; }
    // Copies are counted too, because the destructor lowers the counter for every object however
    // it was made. Assignment creates no object and so leaves the counter alone.
    Box2(const Box2& other)
        : x(other.x)
        , y(other.y)
        , w(other.w)
        , h(other.h)
    {
        ++live;
    }
    Box2& operator=(const Box2&) = default;
    ~Box2() { --live; }

    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    static inline int live = 0;
};

// Builds the object in memory the caller supplies. The temporary raises and lowers the counter
// again, so one call adds exactly one live object.
void MakeBox(int x, int y, int w, int h, void* storage)
{
    auto* box = new (storage) Box2();
    *box = Box2();
    box->x = x;
    box->y = y;
    box->w = w;
    box->h = h;
}

// Classes wrapped by pointer only: a base, a derived class and an unrelated one.
struct Panel {
    // Has to be spelled out: declaring the copy constructor, even as deleted, suppresses the
    // implicit default one.
    Panel() = default;
    Panel(const Panel&) = delete;
    virtual ~Panel() = default;
    int Area() const { return width * height; }
    int width = 3;
    int height = 4;
};
struct Button : Panel {
    // The result shows which overload ran and that the arguments kept their order: (1, 2, 30, 40)
    // gives "ints 3" and a size of 30 by 40.
    std::string Resize(int x, int y, int w, int h)
    {
        width = w;
        height = h;
        return "ints " + std::to_string(x + y);
    }
    std::string ResizeBox(const Box2& box)
    {
        width = box.w;
        height = box.h;
        return "box";
    }
    int id = 7;
};
struct Props {
    int Find() const { return 1; }
};

std::string gLast;
std::string Echo(const std::string& text)
{
    return "[" + text + "]";
}
// The text is copied into the returned string, so the result does not depend on how long the
// argument's characters live.
std::string Raw(const char* text)
{
    return text;
}
bool IsNullPanel(Panel* panel)
{
    return panel == nullptr;
}
// The test passes 2^40 and expects 2^41; neither fits in 32 bits, so a narrowing conversion on the
// way in or out would show.
std::int64_t Wide(std::int64_t value)
{
    return value * 2;
}
int Narrow(int value)
{
    return value;
}
Box2 Doubled(const Box2& box)
{
    Box2 result = box;
    result.w *= 2;
    return result;
}

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open(1024));
        Sqwrap::InstallStandardHandlers(host);
        const Sqwrap::Object root = host.RootTable();
        Sqwrap::ClassBinder<Box2> box(host, root, "Box");
        // The last argument makes h read-only to scripts, which the error test relies on.
        box.Constructor(&MakeBox).Member("x", &Box2::x).Member("w", &Box2::w).Member("h", &Box2::h, true);
        box.Finish();
        Sqwrap::ClassBinder<Panel> panel(host, root, "Panel");
        panel.Method("area", &Panel::Area).Member("width", &Panel::width);
        panel.Finish();
        // Panel is bound before the class that names it as its base. The order of these binders
        // also matters to the type tag test, which expects consecutive tags for Box, Panel and
        // Button.
        Sqwrap::ClassBinder<Button, Panel> button(host, root, "Button");
        button.Overloads("resize", &Button::Resize, &Button::ResizeBox).Method("area", &Panel::Area);
        button.Member("id", &Button::id).Member("width", &Button::width);
        button.Finish();
        Sqwrap::ClassBinder<Props> props(host, root, "Props");
        props.Method("find", &Props::Find);
        props.Finish();
        // Only the first entry names std::pair; it fixes the list's element type, and the other
        // entries convert to it.
        for (auto [name, invoker] :
            { std::pair { "echo", Sqwrap::MakeFunction(&Echo) }, { "raw", Sqwrap::MakeFunction(&Raw) },
                { "isNull", Sqwrap::MakeFunction(&IsNullPanel) }, { "wide", Sqwrap::MakeFunction(&Wide) },
                { "narrow", Sqwrap::MakeFunction(&Narrow) }, { "doubled", Sqwrap::MakeFunction(&Doubled) } })
            root.BindFunction(name, invoker);
        // Scripts get the fixture's own objects, so the tests can read a script's changes directly
        // from mButton.
        Set("button", &mButton);
        Set("props", &mProps);
    }

    template <class T> void Set(const char* name, T* object) { TestSupport::SetRootSlot(host, name, object); }
    std::string Eval(const std::string& expression)
    {
        return TestSupport::EvalScript(host, reports, expression);
    }

    // Members are destroyed in reverse order, so the log and the recorder still exist while host
    // is destroyed.
    TestSupport::ScopedLog log { "BindingTest" };
    TestSupport::ReportRecorder reports;
    Sqwrap::Host host;
    Button mButton;
    Props mProps;
};

TEST_F(BindingTest, ConvertsArgumentsAndResults)
{
    const std::pair<const char*, const char*> cases[] = {
        { "echo(\"a\")", "[a]" }, { "echo(5)", "[5]" }, // a string parameter takes any value as its text
        { "raw(\"b\")", "b" }, { "raw(5)", "error" }, // a plain text parameter takes strings only
        { "echo()", "error" }, { "echo(1, 2)", "error" }, { "isNull(null)", "true" },
        { "isNull(button)", "false" }, { "isNull(5)", "error" },
        { "wide(1099511627776)", "2199023255552" }, // 64-bit integers pass whole
        { "narrow(2.9)", "2" }, // floats are truncated toward zero
        { "narrow(-2.9)", "-2" }, { "narrow(\"2\")", "error" }, { "doubled(Box(1, 2, 3, 4)).w", "6" },
        { "doubled(null).w", "0" }, // null gives the value class's default
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
}

// Overloads are chosen by argument count and type; a derived instance passes as its base.
TEST_F(BindingTest, OverloadsAndUpcasts)
{
    EXPECT_EQ(Eval("button.resize(1, 2, 30, 40)"), "ints 3");
    EXPECT_EQ(mButton.width, 30);
    EXPECT_EQ(Eval("button.resize(Box(0, 0, 5, 6))"), "box");
    EXPECT_EQ(mButton.height, 6);
    EXPECT_EQ(Eval("button.resize(\"x\")"), "error");
    // The size is now 5 by 6 from the Box overload, and the rejected call before this one left it
    // alone: 5 * 6 = 30.
    EXPECT_EQ(Eval("button.area()"), "30");
    EXPECT_EQ(Eval("isNull(button)"), "false") << "a Button passes as a Panel";
    EXPECT_EQ(Eval("isNull(props)"), "error") << "Props is no Panel";
    // Here props is passed as the call's "this", so the object a method runs on is type-checked
    // like an argument.
    EXPECT_EQ(Eval("Panel.area.call(props)"), "error");
    EXPECT_EQ(Eval("Panel().area()"), "error") << "an instance that wraps no object";
}

TEST_F(BindingTest, MemberVariables)
{
    // Assigning a string to an int member raises no error here: b.x keeps its 1.
    const std::pair<const char*, const char*> cases[] = {
        { "Box(1, 2, 3, 4).w", "3" },
        { "Box().x", "0" },
        { "Box(1, 2).x", "0" }, // no constructor matches: the default one runs
        { "(function() { local b = Box(1, 2, 3, 4); b.x = 9; return b.x; })()", "9" },
        { "(function() { local b = Box(1, 2, 3, 4); b.x = \"no\"; return b.x; })()", "1" },
        { "button.id", "7" },
        { "button.width = 12", "12" },
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    EXPECT_EQ(mButton.width, 12);
}

// Failed calls and member accesses are script errors that name their cause and place.
TEST_F(BindingTest, ErrorsNameTheirCauseAndPlace)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Box().nothing", "Member Variable not found in file: eval.nut line: 1" },
        { "Box().h = 3", "Member Variable is readonly in file: eval.nut line: 1" },
        { "raw(5)", "wrong number or type of arguments in file: eval.nut line: 1" },
        { "button.resize(\"x\")", "wrong number or type of arguments" },
    };
    for (const auto& [expression, message] : cases) {
        EXPECT_EQ(Eval(expression), "error");
        // Exactly one report is expected on every pass although the loop never clears the
        // recorder, so Eval has to start each expression with none. The assertion also guards the
        // index below.
        ASSERT_EQ(reports.Reports().size(), 1u) << expression;
        EXPECT_NE(reports.Reports()[0].text.find(message), std::string::npos) << reports.Reports()[0].text;
    }
}

// Value instances own their object and free it when the machine frees them; the classes carry
// their host index in their type tags.
TEST_F(BindingTest, ValueInstancesAreFreedAndTaggedByIndex)
{
    // The count is compared with a starting value, so the test does not depend on it being zero.
    const int before = Box2::live;
    EXPECT_EQ(Eval("(function() { local a = []; for (local i = 0; i < 10; i++) a.append(Box(i, 0, 1, 1)); "
                   "return doubled(a[9]).x; })()"),
        "9");
    // The host is still open, so the ten array elements and the doubled copy must already be gone
    // once the function has returned, not merely at shutdown.
    EXPECT_EQ(Box2::live, before);

    const std::pair<const char*, std::intptr_t> tags[]
        = { { "Box", 4660 }, { "Panel", 4661 }, { "Button", 4662 } };
    for (const auto& [name, tag] : tags) {
        const Sqwrap::Object cls = host.RootTable().GetSlot(name);
        // The class is pushed for the tag query to read at index -1, then popped so that each pass
        // leaves the stack as it found it.
        cls.Push();
        SQUserPointer typeTag = nullptr;
        sq_gettypetag(host.GetVm(), -1, &typeTag);
        sq_poptop(host.GetVm());
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(typeTag), tag) << name;
    }
    // Closing must not change the count either: an object destroyed a second time here would take
    // it below the starting value.
    host.Close();
    EXPECT_EQ(Box2::live, before);
}

} // namespace
