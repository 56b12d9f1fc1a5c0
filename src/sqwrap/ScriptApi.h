#pragma once

namespace Sqwrap {
class Host;
class Object;
} // namespace Sqwrap

// Registers the names GUI scripts see in the host's machine, opening it first and installing the
// standard handlers; `main` calls it once the application has initialised. In the root table:
// MsgBox, Rect, Vec2, Color; in the table Gui: WidgetContainer, Widget, Props; in the table VFS:
// Reader, GetSysDesktopPath, DoSysFileCopy, AddSlash, Normalize.
void RegisterScriptApi(Sqwrap::Host& host);

// The parts of the registration, each binding its classes into table.
void RegisterScriptRect(Sqwrap::Host& host, const Sqwrap::Object& table);
void RegisterScriptVec2(Sqwrap::Host& host, const Sqwrap::Object& table);
void RegisterScriptColor(Sqwrap::Host& host, const Sqwrap::Object& table);
// WidgetContainer and Widget.
void RegisterScriptWidget(Sqwrap::Host& host, const Sqwrap::Object& table);
void RegisterScriptProps(Sqwrap::Host& host, const Sqwrap::Object& table);
void RegisterScriptReader(Sqwrap::Host& host, const Sqwrap::Object& table);
