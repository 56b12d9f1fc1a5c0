// Feeds arbitrary bytes to the scene-file loader as a scene file and draws whatever tree it makes
// (without a renderer), so that a tree the loader builds from bad data can never make a walk run
// forever or touch freed nodes. Files the scene names do not exist here: every such reference
// takes its failure path.

#include "FuzzLog.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/render/Graphics.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DropEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    VFS::LoaderXml loader(input, "scenes/fuzz.xml");
    Tesk::SGxNodePtr root;
    if (VFS::Load(loader, root, nullptr)) {
        Tesk::SGxWidgetBase widget;
        widget.sceneTime = 10;
        Graphics quiet(nullptr);
        widget.DrawNodeTree(quiet, root.get());
    }
    return 0;
}
