#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/framework/image/Image.h"

#include <functional>
#include <string>

namespace Tesk {
class particle_system_definition;
class ResourceManager;
} // namespace Tesk

namespace GameDialog {

struct DialogText;

// What a dialog takes from the running application, passed in so that the dialogs can be built
// and played without one: the boxes of its texts, the scene of its characters, its particle
// definitions and its background. Main thread.
struct DialogResources {
    // The framed box of a text; borderType 1 picks the congratulation frame. Null: no box.
    std::function<Fw::ImagePtr(const DialogText& text, int borderType)> makeBox;
    // The scene file's root, or null when it does not load.
    std::function<Tesk::SGxNodePtr(const std::string& path)> loadScene;
    // The particle definition of that resource id, or null; owned by whoever hands it out.
    std::function<const Tesk::particle_system_definition*(const std::string& id)> findParticles;
    // A new image of its own (not shared with the image cache) of the file, or null.
    std::function<Fw::ImagePtr(const std::string& path)> loadOwnImage;
    // The text a box shows for a text of the dialog file (its second lookup); none: as it is.
    std::function<std::string(const std::string& text)> resolveText;
};

// The running application's: boxes by its text-box maker with the font "FONT_DIALOG", scenes
// through the file system with its resources, particle definitions and images from its resources,
// texts resolved through its string tables (ResolveString).
DialogResources AppDialogResources();

// The second lookup of a dialog text (the resource manager's GetStringByPath, called ResolveString
// where the dialogs use it): a text whose part before the first '/' names a loaded string table is
// that table's text of the whole text. Any other text is shown as it stands, a '/' in plain speech
// included; so is every text without resources.
std::string ResolveString(Tesk::ResourceManager* resources, const std::string& text);

// A line in the log about a resource of a dialog that does not load: "Dialog \"<where>\": <text>".
void NoteMissingDialogResource(const std::string& where, const std::string& text);

} // namespace GameDialog
