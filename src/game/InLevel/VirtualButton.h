#pragma once

#include "game/GameObjects/BaseAnimaSoundable.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/widgets/Widget.h"

#include <string>

namespace VFS {
class IOArchive;
}

// The owner of virtual buttons (the diary and the photo album): told the command of a button that
// was released.
class VirtualButtonParent {
public:
    virtual ~VirtualButtonParent() = default;

    virtual void OnButton(const std::string& command) = 0;
};

// An invisible rectangular button over a scene that its owner draws: entering, leaving, pressing
// and releasing it play the entries "MouseEnter", "MouseLeave", "MouseDown" and "MouseUp" on the
// owner's scene, and a release (any mouse button) tells the owner its command. Main thread only.
class VirtualButton : public Tesk::SGxWidget<Fw::Widget>, public BaseAnimaSoundable {
public:
    // owner (not owned) may be null: releases then only play their entry.
    VirtualButton(const std::string& name, const std::string& command, VirtualButtonParent* owner);

    // Reads the button's element, which the owner has entered, and leaves it: "rect" (centre x,
    // centre y, width, height in the owner's coordinates; 100, 100, 100, 100 when missing, and
    // when not four whole numbers in range, which is reported) and the named entries.
    virtual void ReadAttributes(VFS::IOArchive& element);
    // Binds the entries to the owner's scene; again whenever the owner rebuilds it.
    void BindNode(Tesk::SGxNode* node);

    // Only the developer overlay: the name and the outline, filled while the pointer is over it.
    void Draw(Graphics& g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;

    VirtualButtonParent* mOwner;
    std::string mName;
    std::string mCommand;
};
