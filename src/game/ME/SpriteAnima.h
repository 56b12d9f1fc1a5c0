#pragma once

#include "game/GameObjects/AnimaInfo.h"
#include "velk/_tesk/scene/SGxSprite.h"

class Graphics;

// The sprite a cut-scene scene builds for each of its Anima elements: the picture of the
// description (folder + name) with its frame animation, drift, scale, tiling and rotation. Its
// parameters stand still while the movie that owns it is paused.
//
// A picture that cannot be loaded leaves the sprite without image (HasImage is false); the
// movie reports that once and leaves the sprite out, so a cut-scene plays without it.
class SpriteAnima : public Tesk::SGxSprite {
public:
    // pauseLevel: the owning movie's pause level (above 0: paused), or null.
    SpriteAnima(const AnimaInfo& description, const int* pauseLevel);

    // Advances the parameters unless the owning movie is paused.
    void UpdateParams(float dt) override;

    virtual bool HasImage() const { return image != nullptr; }
    // Draws the sprite alone with a default context, when it has an image.
    virtual void DrawAlone(Graphics& g);

    // folder + name, else folder + path: the picture the description names.
    static std::string ImagePath(const AnimaInfo& description);

    const AnimaInfo& GetDescription() const { return mDescription; }

private:
    AnimaInfo mDescription;
    const int* mPauseLevel;
};

using SpriteAnimaPtr = boost::intrusive_ptr<SpriteAnima>;
