/*
 * Makes the optional nodes that the container's track paths name and then leaves the binding to
 * the container; the nodes come first so that they are already in the tree when Bind gets the
 * root.
 */
#include "game/ME/BindToBoardAnima.h"

#include "game/ME/BoardAnima.h"
#include "velk/core/TextUtils.h"

#include <string_view>

namespace {

bool TrackPathStartsWith(std::string_view path, std::string_view word)
{
    // The length test refuses a path shorter than the word: "scale/x" matches "Scale", "Sca" does
    // not.
    return path.size() >= word.size() && EqualNoCase(path.substr(0, word.size()), word);
}

} // namespace

Tesk::AnimaControlPtr BindToBoardAnima(Tesk::AnimaContainer& container, BoardAnima& anima)
{
    const Tesk::SGxNodePtr root = anima.GetNode();
    if (!root) {
        return nullptr;
    }
    for (const Tesk::AnimaContainer::Entry& entry : container.animas) {
        std::string_view path = entry.path;
        if (path.size() >= 2 && path[0] == '.' && (path[1] == '/' || path[1] == '\\')) {
            path.remove_prefix(2);
        }
        // Further tracks of the same kind get the node already made.
        if (TrackPathStartsWith(path, "Rotation")) {
            anima.GetOriNode(true);
        } else if (TrackPathStartsWith(path, "Scale")) {
            anima.GetScaleNode(true);
        } else if (TrackPathStartsWith(path, "Diffuse")) {
            anima.GetColorNode(true);
        } else if (TrackPathStartsWith(path, "Visibility")) {
            anima.GetVisibilityNode(true);
        }
    }
    return container.Bind(*root);
}
