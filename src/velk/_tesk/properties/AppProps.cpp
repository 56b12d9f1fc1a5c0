/*
 * Loads the application's properties from a fixed sequence of XML files into one bag, the trace
 * level and the key bindings. LoadAll opens each file in turn and passes readable ones to
 * Serialize, which sends each child of the root to its reader. Nothing is cleared between files,
 * so later ones build on earlier ones. Faults in the content are logged and skipped or replaced by
 * a default, and reading goes on. The accessors at the end share one global pointer, which is null
 * until SetAppProps is called.
 */
#include "velk/_tesk/properties/AppProps.h"

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/ValueText.h"
#include "velk/_tesk/input/KbdBinds.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <cstdint>
#include <utility>

namespace Velk {

int gTraceLevel = 0;

namespace {

// A plain pointer that owns nothing: whoever calls SetAppProps keeps the object alive while it is
// registered and deletes it.
AppProps* gAppProps = nullptr;

// A fault of a properties file, to the content-error report.
void Log(const VFS::IOArchive& archive, const std::string& what)
{
    Tesk::LogContentError("XML file \"" + ShownPath(archive.GetName()) + "\": " + what);
}

// The text of an attribute of the current section; empty when absent.
std::string AttribText(VFS::IOArchive& archive, const char* name)
{
    std::string text;
    if (archive.Attrib(name)) {
        VFS::SerializeValue(archive.GetValueStream(), text);
    }
    return text;
}

// An int attribute: 0 when absent; its readable start ("2.5" is 2) when present; 0, with a log line
// naming where, when no number can be read from it.
int ReadIntAttrib(VFS::IOArchive& archive, const char* name, const std::string& where)
{
    if (!archive.Attrib(name)) {
        return 0;
    }
    std::string text;
    VFS::SerializeValue(archive.GetValueStream(), text);
    std::int32_t parsed = 0;
    // The parse result goes to a separate variable and is returned only on success, so a failed
    // read can't leak a partial number.
    if (!VFS::ReadValueStart(text, parsed)) {
        Log(archive, where + ": " + name + " \"" + text + "\" is not a number; 0 is used");
        return 0;
    }
    return parsed;
}

} // namespace

void AppProps::Serialize(VFS::IOArchive& archive)
{
    // Properties are only read; a saving archive is left untouched.
    if (!archive.IsLoading()) {
        return;
    }
    VFS::SectionScope root(archive, "App.Properties");
    if (!root) {
        Log(archive, "no <App.Properties> root element; nothing read");
        return;
    }
    VFS::SectionScope child(archive);
    while (child.EnterNextChild()) {
        if (archive.IsSection("TraceLevel")) {
            // An element without val sets the level to 0 instead of keeping the earlier one.
            gTraceLevel = ReadIntAttrib(archive, "val", "<TraceLevel>");
        } else if (archive.IsSection("Props")) {
            // Values land in this same bag, so a name that an earlier file set is overwritten in
            // its old position.
            AnyProps::ReadTyped(*this, archive);
        } else if (archive.IsSection("Bindings")) {
            ReadBindings(archive);
        } else {
            Log(archive,
                std::string("<App.Properties>/<") + archive.GetSectionName() + ">: unknown element; skipped");
        }
    }
}

void AppProps::ReadBindings(VFS::IOArchive& archive)
{
    KbdBinds* const binds = GetKbdBinds();
    // Without a binding table the section is dropped without a log line, and the rest of the file
    // is still read.
    if (binds == nullptr) {
        return;
    }
    int category = 0;
    // The mere presence of devmode decides: its value isn't looked at, and cat is then ignored.
    if (archive.Attrib("devmode")) {
        category = KbdBinds::kDeveloperCategory;
    } else {
        category = ReadIntAttrib(archive, "cat", "<Bindings>");
        // The message is built before the reset, so it shows the rejected number.
        if (category < 0 || category > KbdBinds::kDeveloperCategory) {
            Log(archive,
                "<Bindings>: cat " + std::to_string(category)
                    + " is not a category 0..31; category 0 is used");
            category = 0;
        }
    }

    VFS::SectionScope child(archive);
    while (child.EnterNextChild()) {
        if (!archive.IsSection("Bind")) {
            Log(archive,
                std::string("<Bindings>/<") + archive.GetSectionName() + ">: unknown element; skipped");
            continue;
        }
        const std::string cmd = AttribText(archive, "cmd");
        const std::string key = AttribText(archive, "key");
        const std::string seq = AttribText(archive, "seq");
        std::string where = "<Bindings>/<Bind";
        // Collects the non-empty attributes to identify the element in log lines; cmd "jump" with
        // key "J" gives <Bindings>/<Bind cmd="jump" key="J">.
        for (const auto& [name, text] :
            { std::pair { "cmd", &cmd }, std::pair { "key", &key }, std::pair { "seq", &seq } }) {
            if (!text->empty()) {
                where += std::string(" ") + name + "=\"" + *text + "\"";
            }
        }
        where += ">";
        if (key.empty() && seq.empty()) {
            Log(archive, where + ": neither key nor seq; skipped");
            continue;
        }
        // id and info both fall back to the command text, so a Bind needs no more than cmd and a
        // key or sequence.
        std::string id = AttribText(archive, "id");
        if (id.empty()) {
            id = cmd;
        }
        std::string info = AttribText(archive, "info");
        if (info.empty()) {
            info = cmd;
        }
        const int priority = ReadIntAttrib(archive, "priority", where);

        // Stays null when cmd is empty; AddBinding receives that null as the request to unbind.
        KbdBinds::ActionPtr action;
        if (cmd.empty()) {
            // A Bind without command unbinds, so that a later file can take back what an earlier
            // one bound.
            Log(archive, where + ": no cmd; the bindings of this key and sequence are removed");
        } else {
            action = KbdBinds::MakeCommandAction(id, info, category, priority, cmd);
        }
        const std::uint32_t code = KbdBinds::ParseKeySpec(key);
        // Code 0 stands for no key. It is expected when only seq was given, so it is logged only
        // for a non-empty key.
        if (!key.empty() && code == 0) {
            Log(archive, where + ": the key names no key; the key is skipped");
        }
        // Reached even after a rejected key, so that a sequence in the same element still takes
        // effect.
        binds->AddBinding(action, code, seq);
    }
}

AppProps::BaseFile AppProps::LoadAll(const std::string& localizedDir)
{
    VFS::MP* const files = VFS::MP::Instance();
    if (files == nullptr) {
        return BaseFile::Missing;
    }
    // The order is the precedence: for a property set in several files, the last file wins.
    // localizedDir is joined to the file name as it is, with no separator added.
    const std::string paths[] = {
        kPropertiesFile,
        localizedDir + kPropertiesFile,
        kDevPropertiesFile,
        kLocalDevPropertiesFile,
    };
    BaseFile base = BaseFile::Missing;
    for (const std::string& path : paths) {
        const VFS::IStreamPtr stream = files->Open(path.c_str());
        // A file that can't be opened is passed over without a trace line; for the first path the
        // result then stays Missing.
        if (stream == nullptr) {
            continue;
        }
        {
            // The inner block closes this trace scope before the loader starts.
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "Properties file \"" << ShownPath(path) << "\"\n";
        }
        // A file that is no readable XML is logged by the loader and changes nothing.
        VFS::LoaderXml loader(stream, path);
        const bool readable = !loader.HasError();
        if (readable) {
            Serialize(loader);
        } else {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "Properties file \"" << ShownPath(path)
                                    << "\" skipped: it is no readable XML\n";
        }
        // The address comparison picks out the first path, which alone decides the result. Read
        // means that its XML could be parsed, even if Serialize found no App.Properties root in
        // it.
        if (&path == &paths[0]) {
            base = readable ? BaseFile::Read : BaseFile::Unreadable;
        }
    }
    return base;
}

} // namespace Velk

Velk::AppProps* GetAppProps()
{
    return Velk::gAppProps;
}

void SetAppProps(Velk::AppProps* props)
{
    Velk::gAppProps = props;
}
