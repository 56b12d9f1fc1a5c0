/*
 * Translates SDL key codes to virtual-key codes, by arithmetic where both sides number their keys
 * in a row and by searching a table for the rest.
 */
#include "platform/sdl/SdlKeys.h"

#include "platform/VirtualKeys.h"

namespace Plat {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Left and right Shift, Ctrl and Alt share one code, and so do the two Enter keys, so the result
// cannot tell them apart.
constexpr KeyPair kKeys[] = {
    { SDLK_BACKSPACE, Vk::kBack },
    { SDLK_TAB, Vk::kTab },
    { SDLK_RETURN, Vk::kReturn },
    { SDLK_KP_ENTER, Vk::kReturn },
    { SDLK_LSHIFT, Vk::kShift },
    { SDLK_RSHIFT, Vk::kShift },
    { SDLK_LCTRL, Vk::kControl },
    { SDLK_RCTRL, Vk::kControl },
    { SDLK_LALT, Vk::kMenu },
    { SDLK_RALT, Vk::kMenu },
    { SDLK_PAUSE, Vk::kPause },
    { SDLK_CAPSLOCK, Vk::kCapital },
    { SDLK_ESCAPE, Vk::kEscape },
    { SDLK_SPACE, Vk::kSpace },
    { SDLK_PAGEUP, Vk::kPrior },
    { SDLK_PAGEDOWN, Vk::kNext },
    { SDLK_END, Vk::kEnd },
    { SDLK_HOME, Vk::kHome },
    { SDLK_LEFT, Vk::kLeft },
    { SDLK_UP, Vk::kUp },
    { SDLK_RIGHT, Vk::kRight },
    { SDLK_DOWN, Vk::kDown },
    { SDLK_INSERT, Vk::kInsert },
    { SDLK_DELETE, Vk::kDelete },
    { SDLK_LGUI, Vk::kLeftCommand },
    { SDLK_RGUI, Vk::kRightCommand },
    { SDLK_KP_MULTIPLY, Vk::kMultiply },
    { SDLK_KP_PLUS, Vk::kAdd },
    { SDLK_KP_MINUS, Vk::kSubtract },
    { SDLK_KP_PERIOD, Vk::kDecimal },
    { SDLK_KP_DIVIDE, Vk::kDivide },
    { SDLK_NUMLOCKCLEAR, Vk::kNumLock },
    { SDLK_SCROLLLOCK, Vk::kScroll },
    { SDLK_SEMICOLON, Vk::kOem1 },
    { SDLK_EQUALS, Vk::kOemPlus },
    { SDLK_COMMA, Vk::kOemComma },
    { SDLK_MINUS, Vk::kOemMinus },
    { SDLK_PERIOD, Vk::kOemPeriod },
    { SDLK_SLASH, Vk::kOem2 },
    { SDLK_BACKQUOTE, Vk::kOem3 },
    { SDLK_LEFTBRACKET, Vk::kOem4 },
    { SDLK_BACKSLASH, Vk::kOem5 },
    { SDLK_RIGHTBRACKET, Vk::kOem6 },
    { SDLK_QUOTE, Vk::kOem7 },
};

} // namespace

int SdlKeyToVk(SDL_Keycode key)
{
    // SDL names letter keys by their lower-case character, while the virtual-key code is the
    // upper-case one: 'c' gives 'A' + 2, which is 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return Vk::kF1 + (key - SDLK_F1);
    // SDL's keypad codes run from 1 to 9 with 0 after 9, so 0 needs its own test below; keypad 3
    // gives kNumpad0 + 1 + 2.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return Vk::kNumpad0 + 1 + (key - SDLK_KP_1);
    if (key == SDLK_KP_0)
        return Vk::kNumpad0;
    for (const KeyPair& pair : kKeys)
        if (pair.sdl == key)
            return pair.vk;
    return 0;
}

} // namespace Plat
