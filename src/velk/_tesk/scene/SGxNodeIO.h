#pragma once

#include "velk/_tesk/anima/AnimaContainer.h"
#include "velk/_tesk/resources/ResMap.h"
#include "velk/_tesk/scene/SGxNode.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// Scene files: an XML document "SceneGraph" holding a "Resources" list and one root element that
// describes a tree of scene nodes (groups, sprites, texts, primitives, particle systems, sound
// sources), each wrapped in the links its attributes ask for. Levels, game objects, cut-scenes,
// menus and dialogs build their visuals from such files. Loading only reads.
//
// Element names compare without case, attribute names exactly. The common attributes of every
// node element are stacked in a fixed order whatever their order in the file, the first innermost:
// "font.id", "color", "rot", "scale", "global_pos" or "pos"/"screen_pos", "vis", "clip.poly",
// "clip.rect", "autoplay", "animactrl"/"anima", "reject.pos", "name" (outermost), then "cash.set"
// stores the result.
//
// Content faults (a missing particle or animation file, an image that does not load, an unknown
// element) are logged with the scene file's name and the rest of the file loads; only a file
// without "SceneGraph", "Resources" or a root node fails as a whole. Scene files are loaded on the
// location-loading thread too: a load touches only its own tree and the resource map it is given.

namespace VFS {

class IOArchive;

// An animation binding that waits until the whole tree exists: the container's animas are bound
// below root at path, the control goes into link, and with play set the control starts.
struct DeferredAnimaBinding {
    std::string path;
    std::shared_ptr<Tesk::AnimaContainer> container;
    boost::intrusive_ptr<Tesk::SGxAnimaControl> link;
    Tesk::SGxNodePtr root;
    int play = 0;
};

// What the elements of one load share.
class SGxNodeLoadingContext {
public:
    static constexpr int kMaxGroups = 32;
    static constexpr int kCacheSlots = 16;

    explicit SGxNodeLoadingContext(ResMap* resourceMap)
        : resMap(resourceMap)
    {
    }

    std::vector<Tesk::SGxVecGroup*> groups; // the open "Group" elements, outermost first
    std::array<Tesk::SGxNodePtr, kCacheSlots> cache; // "cash.set" stores, "cash.get" fetches
    Vector3 absolutePosition; // the sum of the enclosing elements' positions
    ResMap* resMap; // not owned; resolves "font.id" and the resources of sprites, sounds, particles
    std::vector<DeferredAnimaBinding> deferred;
    // The elements whose children are being read (their heads): "cash.get" may not fetch them, or
    // a node would become its own descendant.
    std::vector<const Tesk::SGxNode*> open;
};

// Reads a whole scene file; on success out holds the root node (otherwise it is left as it was).
bool Load(IOArchive& archive, Tesk::SGxNodePtr& out, ResMap* resMap);

// The node the current element makes, wrapped in the links of its common attributes; null for an
// element this loader does not know (or one that made nothing).
Tesk::SGxNodePtr LoadNode(IOArchive& archive, SGxNodeLoadingContext& context);

// Enters the next child element, loads it with LoadNode and leaves it. True when a node was made
// (out receives it); false when no child is left or the element made no node (out unchanged).
bool LoadChildNode(IOArchive& archive, Tesk::SGxNodePtr& out, SGxNodeLoadingContext& context);

// Wraps node in one link per common attribute of the current element and returns the outermost
// (node itself when there is none). innermost, when given, receives the link made directly above
// node (or stays null). Flag bit 0: "anima"/"animactrl" are bound once the whole tree exists.
Tesk::SGxNodePtr LoadNodeAttribs(IOArchive& archive, Tesk::SGxNodePtr node, SGxNodeLoadingContext& context,
    Tesk::SGxLinkPtr* innermost, unsigned flags);

// Loads the anima container file path + ".xml" (relative to the folder of the file archive reads)
// into out, creating the container when out is empty. True when a container was read.
bool LoadAnimaContainer(
    IOArchive& archive, const std::string& path, std::shared_ptr<Tesk::AnimaContainer>& out);

// Performs the deferred bindings, the last added first. Always true.
bool BindDeferredAnimas(SGxNodeLoadingContext& context);

} // namespace VFS
