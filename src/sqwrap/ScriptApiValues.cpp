// The value classes of the script API: Rect, Vec2 and Color, each owned by its script instance.

#include "sqwrap/ClassBinder.h"
#include "sqwrap/ScriptApi.h"
#include "velk/_tesk/scene/Vectors.h"
#include "velk/core/Color.h"
#include "velk/core/Geometry.h"

#include <cmath>
#include <new>

namespace {

// Builds the rectangle in memory the caller supplies, so nothing is allocated here; storage must
// be large enough and suitably aligned for the type.
void MakeRect(int x, int y, int w, int h, void* storage)
{
    new (storage) Fw::TRect<int>(x, y, w, h);
}

void MakeVec2(float x, float y, void* storage)
{
    new (storage) TVector2<float>(x, y);
}

// The square root of the summed squares: x 3 and y 4 give 5. A null vector has length 0.
float Vec2Length(TVector2<float>* vector)
{
    return vector != nullptr ? std::sqrt(vector->x * vector->x + vector->y * vector->y) : 0.0f;
}

// With no fourth number the colour is opaque, as alpha is set to 255.
void MakeColor3(int r, int g, int b, void* storage)
{
    new (storage) Tesk::Color(r, g, b, 255);
}

void MakeColor4(int r, int g, int b, int a, void* storage)
{
    new (storage) Tesk::Color(r, g, b, a);
}

} // namespace

void RegisterScriptRect(Sqwrap::Host& host, const Sqwrap::Object& table)
{
    using Rect = Fw::TRect<int>;
    Sqwrap::ClassBinder<Rect> rect(host, table, "Rect");
    rect.Constructor(&MakeRect)
        .Member("mX", &Rect::mX)
        .Member("mY", &Rect::mY)
        .Member("mWidth", &Rect::mWidth)
        .Member("mHeight", &Rect::mHeight);
    rect.Finish();
}

void RegisterScriptVec2(Sqwrap::Host& host, const Sqwrap::Object& table)
{
    using Vec2 = TVector2<float>;
    Sqwrap::ClassBinder<Vec2> vec2(host, table, "Vec2");
    // The fields are bound as members, while length is worked out at each call and so follows
    // later changes to x and y.
    vec2.Constructor(&MakeVec2).Member("x", &Vec2::x).Member("y", &Vec2::y).Method("length", &Vec2Length);
    vec2.Finish();
}

void RegisterScriptColor(Sqwrap::Host& host, const Sqwrap::Object& table)
{
    using Color = Tesk::Color;
    Sqwrap::ClassBinder<Color> color(host, table, "Color");
    // Both forms belong to one class: MakeColor3 takes three numbers, MakeColor4 takes alpha as
    // the fourth.
    color.Constructor(&MakeColor3)
        .Constructor(&MakeColor4)
        .Member("r", &Color::r)
        .Member("g", &Color::g)
        .Member("b", &Color::b)
        .Member("a", &Color::a);
    color.Finish();
}
