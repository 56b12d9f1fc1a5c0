/*
 * Records what a widget is told and in what order: Probe overrides the widget callbacks, and each
 * logging override appends one line of text to a vector that the test owns and can share among
 * several probes. The tick, key-down, focus and attachment overrides also run the base Widget
 * code, while the other logging ones only log. CursorApp supplies an application with a widget
 * manager for tests that look at the cursor.
 */
#pragma once

#include "velk/framework/app/AppBase.h"
#include "velk/framework/widgets/Widget.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <functional>
#include <string>
#include <vector>

namespace WidgetTests {

// A widget that writes every call it gets into a shared log as "<name> <call> <arguments>".
class Probe : public Fw::Widget {
public:
    Probe(std::vector<std::string>& log, std::string name, int x = 0, int y = 0, int w = 0, int h = 0)
        : mLog(log)
        , mName(std::move(name))
    {
        // The bounds go straight into the fields, so building a probe logs nothing.
        mX = x;
        mY = y;
        mWidth = w;
        mHeight = h;
    }

    void Tick() override
    {
        // The hook runs last, so whatever it causes is logged after this probe's own tick line.
        Widget::Tick();
        Note("tick");
        if (onTick)
            onTick();
    }
    void Advance(float) override { Note("advance"); }
    void Draw(Graphics&) override { Note("draw"); }
    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void OnMouseMove(int x, int y) override { Note("move", x, y); }
    void MouseDown(int x, int y, int button, int clicks) override { Note("down", x, y, button, clicks); }
    void MouseUp(int x, int y, int button, int clicks) override { Note("up", x, y, button, clicks); }
    void OnMouseUpAt(int x, int y) override { Note("upat", x, y); }
    void OnMouseDrag(int x, int y, int dx, int dy) override { Note("drag", x, y, dx, dy); }
    void OnMouseWheel(int delta) override { Note("wheel", delta); }
    void OnKeyDown(int key) override
    {
        // Logged before the base handler, so any lines that handler causes follow the keydown
        // line.
        Note("keydown", key);
        Widget::OnKeyDown(key);
    }
    void OnKeyUp(int key) override { Note("keyup", key); }
    void OnChar(int c) override { Note("char", c); }
    void OnFocusGained() override
    {
        Widget::OnFocusGained();
        Note("focus");
    }
    void OnFocusLost() override
    {
        Widget::OnFocusLost();
        Note("unfocus");
    }
    void OnMouseCaptureLost() override { Note("capturelost"); }
    void OnZOrderChanged() override { Note("zorder"); }
    void OnAttachedToManager(Fw::WidgetManager* manager) override
    {
        Note("attached");
        Widget::OnAttachedToManager(manager);
    }
    void OnDetachedFromManager(Fw::WidgetManager* manager) override
    {
        Note("detached");
        Widget::OnDetachedFromManager(manager);
    }
    bool IsOpaqueAt(int, int) override { return opaque; }

    std::function<void()> onTick;
    bool opaque = true;

private:
    // Note("down", 3, 4, 0, 1) on a probe named w logs "w down 3 4 0 1"; with no arguments the
    // fold is empty and the line is just "w tick".
    template <class... Args> void Note(const char* what, Args... args)
    {
        std::string line = mName + " " + what;
        ((line += " " + std::to_string(args)), ...);
        mLog.push_back(line);
    }

    // A reference, so the vector must outlive the probe.
    std::vector<std::string>& mLog;
    std::string mName;
};

// The least application object: its cursor type is what the widgets asked for last.
class CursorApp : public Fw::AppBase {
protected:
    bool InitGame(int, const char* const*) override { return true; }
};

} // namespace WidgetTests
