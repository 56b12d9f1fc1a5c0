#pragma once

#include "velk/core/Geometry.h"
#include "velk/core/Transform2D.h"

#include <cstdint>

class Graphics;

// Text drawn through a drawing context with its font: plain, and laid out in lines with the
// inline codes of TextLayout.h (colours, tabs, line ends), wrapped at spaces, aligned and
// stacked. Every call applies the context as its shapes and images do (clip pushed, the
// renderer's colour and mode set to the context's and put back afterwards). Without a font
// nothing is drawn and the result is 0 or the zero rectangle. Main thread only.

// The text without codes, at (x, y) (the baseline), under a pushed translation.
void DrawString(Graphics& graphics, const char* text, float x, float y);
void DrawString(Graphics& graphics, const char* text, int length, float x, float y);
// The text without codes at the integer point.
void DrawStringAtPoint(Graphics& graphics, const char* text, const Fw::TPoint<int>& point);

// One line with codes: measured by MeasureTextLine (flags and limitEnd as there; length -1: up
// to the terminating zero), placed by the flags, drawn unless TextMeasureOnly. defaultColour is
// 0xAARRGGBB, 0 for the context's colour at the call; colour codes multiply into it and leave
// their colour in the context. Returns the measured width.
int DrawTextLine(Graphics& graphics, const char* text, int length, const Fw::TPoint<int>& position, int flags,
    std::uint32_t defaultColour, int* limitEnd);

// Lines wrapped to wrapWidth (-1: no wrapping) stacked lineSpacing apart (-1: the font's height
// + vertical padding + line spacing) under transform, placed by the flags; colour codes carry
// from line to line, and the context's colour is put back at the end. Returns the block's
// rectangle (0, top offset, widest line, lines × spacing) relative to the position.
Fw::TRect<int> DrawTextBlock(Graphics& graphics, const char* text, int length,
    const Fw::TPoint<int>& position, int flags, int wrapWidth, const Transform2D& transform, int lineSpacing);

// DrawTextBlock without a transform, with the font's line spacing; returns the block's height.
int DrawTextWrapped(
    Graphics& graphics, const char* text, const Fw::TPoint<int>& position, int flags, int wrapWidth);

// The text wrapped into rect's width from its top: alignment -1 left, 0 centred, 1 right (any
// other value: left). Returns the block's height.
int DrawStringAligned(
    Graphics& graphics, const Fw::TRect<int>& rect, const char* text, int lineSpacing, int alignment);
