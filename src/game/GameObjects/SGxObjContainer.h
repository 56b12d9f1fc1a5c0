#pragma once

#include "game/GAME/LevelSceneInfos.h"
#include "game/GameObjects/Object_Container.h"

// The visual of an object that is a scene object of its level (the level keeps the entry). It is
// clicked only through its collision shape, never by its pixels.
class SGxObjContainer : public Object_Container {
public:
    explicit SGxObjContainer(SGxObjectInfo& entry);

    Tesk::SGxNodePtr GetNode() override { return mEntry->node; }
    void SetParticlesPlaying(bool, bool) override { }
    // The position the entry was loaded at.
    void GetPos(float& x, float& y, float& z) const override;
    // Moves the entry's node in x and y; nothing before it is loaded.
    void SetPos(float x, float y, float z) override;
    Tesk::AnimaControlPtr BindAnimations(const std::shared_ptr<Tesk::AnimaContainer>&) override
    {
        return nullptr;
    }

private:
    SGxObjectInfo* mEntry;
};
