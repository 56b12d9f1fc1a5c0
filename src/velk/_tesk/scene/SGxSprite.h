#pragma once

#include "velk/_tesk/scene/SGxNode.h"
#include "velk/framework/image/Image.h"

#include <vector>

namespace Tesk {

class SGxSprite;
class SGxSpriteParamVisitor;

// A small object attached to a sprite that varies it: a scale, a colour, a framer, a rotater, a
// mover or a tiler.
class SGxSpriteParam : public GCRefable {
public:
    SGxSpriteParam() = default;
    SGxSpriteParam(const SGxSpriteParam&) = delete;
    SGxSpriteParam& operator=(const SGxSpriteParam&) = delete;

    virtual void OnAttach(SGxSprite&) { }
    virtual void OnDetach(SGxSprite&) { }
    virtual void Accept(SGxSpriteParamVisitor& visitor);
};

using SGxSpriteParamPtr = boost::intrusive_ptr<SGxSpriteParam>;

// The leaf that draws an image, or one cel of an image laid out as a grid of cels, with the
// context's transform, colour and clip, turned by its angle and varied by its parameters.
class SGxSprite : public SGxNode {
public:
    enum : unsigned char {
        FlagAdditive = 1, // drawn with draw mode 1
        FlagHidden = 4, // nothing is drawn; the parameters still advance
    };

    explicit SGxSprite(Fw::ImagePtr spriteImage = nullptr);
    SGxSprite(Fw::ImagePtr spriteImage, bool additive);
    // Detaches every parameter.
    ~SGxSprite() override;

    void Accept(SGxVisitor& visitor) override;
    virtual void Render(Velk::RenderInterface& renderer, const SGxContext& context);
    virtual Vector3 GetPosition() { return position; }
    virtual float GetAngle() { return angle; }
    // Lets every parameter accept the visitor, in attach order.
    virtual void VisitParams(SGxSpriteParamVisitor& visitor);
    // Appends the parameter, then runs its OnAttach.
    virtual void AddParam(SGxSpriteParamPtr param);
    // Runs OnDetach for every occurrence, then removes them all.
    virtual void RemoveParam(const SGxSpriteParamPtr& param);
    // Advances the scale, framer, rotater and mover parameters by dt seconds, in attach order.
    virtual void UpdateParams(float dt);

    // Replaces the image and shows cel 0.
    void SetImage(Fw::ImagePtr newImage);
    int GetCelWidth() const;
    int GetCelHeight() const;
    int GetCelCount() const;
    const std::vector<SGxSpriteParamPtr>& GetParams() const { return params; }

    unsigned char flags = 0;
    Fw::ImagePtr image;
    int cel = 0;
    Vector3 position; // offset from the parent's origin; z adds to the depth
    float angle = 0; // radians

private:
    std::vector<SGxSpriteParamPtr> params;
    bool reportedNoImage = false;
};

using SGxSpritePtr = boost::intrusive_ptr<SGxSprite>;

} // namespace Tesk
