/*
 * Walks the children of the <Buttons> section until one has the wanted id and lets the button load
 * itself from there, giving a reason for each way this can fail.
 */
#include "support/DemoHudButton.h"

#include "game/InLevel/GuiNodeButton.h"
#include "velk/_tesk/archive/LoaderXml.h"

#include <fstream>

namespace TestSupport {

bool LoadDemoHudButton(const std::string& id, GuiNodeButton& button, std::string& error)
{
    const char* const path = "guis/game_menu/game_buttons.xml";
    std::ifstream in(path);
    if (!in.good()) {
        error = std::string(path) + " cannot be read";
        return false;
    }
    VFS::LoaderXml file(in, path);
    VFS::SectionScope root(file, "Buttons");
    if (!root) {
        error = std::string(path) + " has no <Buttons>";
        return false;
    }
    VFS::SectionScope element(file);
    while (element.EnterNextChild()) {
        std::string name;
        if (file.SerializeAttribString("id", name) && name == id) {
            // Load reads from the element the scope has just entered, so it must run before the
            // scope moves on.
            button.Load(file);
            return true;
        }
    }
    error = "no " + id + " button";
    return false;
}

} // namespace TestSupport
