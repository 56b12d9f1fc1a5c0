#pragma once

#include <string>

namespace Tesk {
class SGxNode;
}
namespace VFS {
class IOArchive;
}

// Named animation-and-sound entries of a scene-drawn widget: on "MouseEnter", "MouseUp" and the
// like the widget plays the entry of that name, which starts or stops animations of its scene and
// plays or stops sounds. For now the entries are not read: binding and playing are only traced;
// the entries come with the object sounds.
class BaseAnimaSoundable {
public:
    virtual ~BaseAnimaSoundable() = default;

    // Reads the entries: every child element of the current element is one entry.
    void Load(VFS::IOArchive& archive);
    // Binds the entries' animation ids to the animation controls of the scene below scene.
    void BindAnimations(Tesk::SGxNode* scene);
    // Plays the entry of that name; nothing for a name without entry.
    void Play(const std::string& name);
};
