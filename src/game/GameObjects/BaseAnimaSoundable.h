#pragma once

#include "game/GameObjects/SoundProp.h"
#include "velk/_tesk/anima/AnimaControl.h"

#include <map>
#include <string>
#include <vector>

namespace Tesk {
class SGxNode;
} // namespace Tesk

namespace VFS {
class IOArchive;
} // namespace VFS

// The named animation-and-sound entries of a scene-drawn widget: on an event ("MouseEnter",
// "OnSlideStart", ...) the widget plays the entry of that name, which starts, stops or retimes
// animations of its scene and plays or stops sounds. The owner reads the entries from its
// description (Load), binds their animation ids once its scene exists (BindAnimations), steps the
// delayed sounds every frame (Update) and plays entries on its events (Play). Main thread, except
// Load, which may run on a loading thread while the widget is built.
class BaseAnimaSoundable {
public:
    // One animation step of an entry.
    struct Animation {
        std::string id; // names an animated node of the widget's scene
        float delay = 0.0f; // read and kept; playing does not wait for it
        bool play_rate_changed = false; // read and kept
        float play_rate = 0.0f;
        bool time_given = false; // time >= 0
        float time = -1.0f; // seconds
        std::string state = "stop"; // "play" starts the animation, anything else stops it
    };
    struct Entry {
        std::vector<Animation> animations; // in file order
        std::vector<SoundProp> sounds; // in file order
    };

    virtual ~BaseAnimaSoundable() = default;

    // Every child element of the archive's current element is one entry, named by the element's
    // name, and replaces an earlier entry of that name; inside it each "Animation" element is an
    // animation and each "Sound" element a sound, whose file is loaded. owner names the widget in
    // log lines about bad sound values and missing files.
    void Load(VFS::IOArchive& archive, const std::string& owner = "widget");
    // Stores copies as the entry of that name (the started sounds of the given props stay theirs).
    void AddEntry(const std::string& name, const std::vector<Animation>& animations,
        const std::vector<SoundProp>& sounds);
    // The entry's sounds, null when there is no such entry.
    std::vector<SoundProp>* GetSounds(const std::string& name);
    // Forgets every binding, then binds the id of every animation of every entry in group.
    void BindAnimations(Tesk::SGxNode* group);
    // Binds the anima control of the node named id in group, unless the id is bound already; an id
    // without such a node stays unbound.
    void BindAnimation(const std::string& id, Tesk::SGxNode* group);
    // Starts the entry's animations, then its sounds, in order; nothing for a name without entry.
    void Play(const std::string& name);
    // For every bound animation of the entry: play rate = its control's length / duration (kept
    // in the entry too) and the animation started at progress / duration of that length. No
    // sounds. Nothing for a duration of 0 or less.
    void SetProgress(const std::string& name, float progress, float duration);
    // The delayed starts and stops of every sound, and the sounds that ended leave their lists.
    void Update(float dt);
    // Every started sound of every entry whose file is prop's fades out with prop's fade_out (or
    // stops at once), and delayed starts and stops of that file are cancelled.
    void StopSounds(const SoundProp& prop);

    // The control bound to an id, null when unbound.
    Tesk::AnimaControl* GetBinding(const std::string& id) const;

private:
    void StartAnimation(const Animation& animation);
    void PlaySoundProp(SoundProp& prop);
    void UpdateSoundProp(SoundProp& prop, float dt);

    std::map<std::string, Entry> mEntries;
    std::map<std::string, Tesk::AnimaControlPtr> mBindings;
};
