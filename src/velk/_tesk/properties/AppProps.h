#pragma once

#include "velk/_tesk/properties/AnyProperties.h"

#include <string>

namespace VFS {
class IOArchive;
}

namespace Velk {

// The program-wide trace level: 0 at start, set from the properties' TraceLevel element.
// Written on the main thread at start-up.
extern int gTraceLevel;

// The application's configuration: named settings read from up to four properties files, each
// on top of the earlier ones, plus the key bindings they declare (handed to the published
// Velk::KbdBinds table). Every subsystem reads its settings by name and type, for example
// Get<std::string>("AppTitle", ...) or Get<bool>("VfsDoExternalSearch", ...).
//
// The properties file (XML):
//   <App.Properties>
//     <TraceLevel val="1"/>
//     <Props> <Render.MaxFPS int="100"/> <AppTitle text="..."/> ... </Props>
//     <Bindings cat="0"> <Bind cmd="cm:app.quit" key="ctrl Q" seq="QQ" id="quit" info="..." priority="10"/>
//     </Bindings> <Bindings devmode=""> ... developer bindings (category 31) ... </Bindings>
//   </App.Properties>
// Settings replace by name (ASCII case ignored) and keep their first position; the last
// TraceLevel wins; bindings accumulate, a binding of the same key or sequence and id replacing the
// earlier one, and a Bind without "cmd" removing the bindings of its key and sequence.
//
// Threads: loaded by `main` on the main thread before other threads start; read-only afterwards.
class AppProps : public Tesk::AnyProperties {
public:
    // The files LoadAll reads, in order; the localized one is the second, below the localized
    // folder.
    static constexpr const char* kPropertiesFile = "properties/properties.xml";
    static constexpr const char* kDevPropertiesFile = "properties/properties.dev.xml";
    static constexpr const char* kLocalDevPropertiesFile = "properties/!properties.dev.xml";

    virtual ~AppProps() = default;

    // Reads one properties file from a loading archive (a saving archive gets nothing written):
    // the children of its "App.Properties" root in document order. Bindings are read only while a
    // key-binding table is published (Velk::GetKbdBinds). Unknown elements, values that do not
    // parse, unknown key names and Binds naming neither key nor sequence are skipped; the log
    // names the file and the element.
    virtual void Serialize(VFS::IOArchive& archive);

    // What LoadAll found of the base file, "properties/properties.xml".
    enum class BaseFile { Read, Missing, Unreadable };

    // Loads "properties/properties.xml", localizedDir + "properties/properties.xml",
    // "properties/properties.dev.xml" and "properties/!properties.dev.xml" in this order through
    // the file system (VFS::MP), each on top of the earlier ones. A missing file is skipped
    // silently; each file read is logged; a file that is no readable XML is logged and skipped.
    // localizedDir is GetLocalizedDir's "./localized/<lang>/".
    BaseFile LoadAll(const std::string& localizedDir);

private:
    void ReadBindings(VFS::IOArchive& archive);
};

} // namespace Velk

// The application properties while `main` runs; null before and after.
Velk::AppProps* GetAppProps();
void SetAppProps(Velk::AppProps* props);
