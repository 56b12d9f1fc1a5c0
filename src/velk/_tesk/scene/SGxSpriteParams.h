#pragma once

#include "velk/_tesk/anima/AnimaClock.h"
#include "velk/_tesk/anima/AnimaKeyFramed.h"
#include "velk/_tesk/scene/SGxSprite.h"

#include <map>

namespace Tesk {

class SGxSpriteScale;
class SGxSpriteColor;
class SGxSpriteFramer;
class SGxSpriteRotater;
class SGxSpriteMover;
class SGxSpriteTiler;

class SGxSpriteParamVisitor {
public:
    virtual ~SGxSpriteParamVisitor() = default;
    virtual void Visit(SGxSpriteParam&) { }
    virtual void Visit(SGxSpriteScale&) { }
    virtual void Visit(SGxSpriteColor&) { }
    virtual void Visit(SGxSpriteFramer&) { }
    virtual void Visit(SGxSpriteRotater&) { }
    virtual void Visit(SGxSpriteMover&) { }
    virtual void Visit(SGxSpriteTiler&) { }
};

class SGxSpriteScale : public SGxSpriteParam {
public:
    explicit SGxSpriteScale(const TVector2<float>& value = { 1, 1 })
        : scale(value)
    {
    }
    SGxSpriteScale(float sx, float sy)
        : scale(sx, sy)
    {
    }
    void Accept(SGxSpriteParamVisitor& visitor) override { visitor.Visit(*this); }
    virtual void SetScale(const TVector2<float>& value) { scale = value; }
    virtual TVector2<float> GetScale() { return scale; }
    virtual void Update(SGxSprite&, float) { }

    TVector2<float> scale;
};

class SGxSpriteColor : public SGxSpriteParam {
public:
    explicit SGxSpriteColor(const Color& value = Color::White)
        : color(value)
    {
    }
    void Accept(SGxSpriteParamVisitor& visitor) override { visitor.Visit(*this); }

    Color color;
};

// Steps the sprite through the cels of its image.
class SGxSpriteFramer : public SGxSpriteParam {
public:
    void Accept(SGxSpriteParamVisitor& visitor) override { visitor.Visit(*this); }
    virtual void Update(SGxSprite& sprite, float dt) = 0;
    virtual void SetFrame(float) { }
    virtual void SetFps(float) { }
};

// Runs at fps cels per second, with optional pauses on given cels; after the last cel the mode
// decides (Const holds the last cel, Looped starts again, ...).
class SGxSpriteSimpleFramer : public SGxSpriteFramer {
public:
    struct PauseRange {
        float min = 0;
        float max = 0;
    };

    SGxSpriteSimpleFramer(float framesPerSecond, ClampMode afterLast)
        : mode(afterLast)
        , fps(framesPerSecond)
    {
    }
    void Update(SGxSprite& sprite, float dt) override;
    void SetFrame(float value) override
    {
        frame = value;
        pause = 0;
    }
    void SetFps(float value) override { fps = value; }
    // On reaching cel celNumber the framer waits a random time in [range.min, range.max] seconds.
    void SetPause(int celNumber, const PauseRange& range) { pauses[celNumber] = range; }

    ClampMode mode;
    float frame = 0; // position in cels
    float fps;
    float pause = 0; // seconds of pause still to run
    std::map<int, PauseRange> pauses;
};

// Shows the frames of a frame track bound to the sprite's "Framer" parameter (the track is bound
// to its animator, created on first binding).
class FramerWrapper : public SGxSpriteFramer {
public:
    void OnAttach(SGxSprite& sprite) override;
    // With a value from the animator: cel = (frac > 0.5 ? to : from) modulo the cel count.
    void Update(SGxSprite& sprite, float dt) override;

    AbstractAnimatorPtr animator; // FrameToFrame values
    int celCount = 0;
};

// A framer wrapper that shows the frames between two cels as a cross-fade of both, drawn into a
// blend image of one cel's size that the sprite shows meanwhile.
class CrossfadeFramerWrapper : public FramerWrapper {
public:
    void OnAttach(SGxSprite& sprite) override;
    void OnDetach(SGxSprite& sprite) override;
    void Update(SGxSprite& sprite, float dt) override;

    Fw::ImagePtr sheet; // the sprite's image when the wrapper was attached
    Fw::ImagePtr blendImage;
    int from = -1;
    int to = -1;
    int blend = -1; // 0..256

private:
    void ShowCel(SGxSprite& sprite, int celIndex);
};

// Cross-fading of CrossfadeFramerWrapper, on at start; toggled in developer mode by the command
// "cm:app.switchCrossfade". Main thread only.
bool IsCrossfadeOn();
bool ToggleCrossfade();

// Turns the sprite back and forth about a pivot.
class SGxSpriteRotater : public SGxSpriteParam {
public:
    void Accept(SGxSpriteParamVisitor& visitor) override { visitor.Visit(*this); }
    virtual void Update(SGxSprite& sprite, float dt) = 0;
    virtual float GetAngle() = 0;
};

// Mode 1 ramps the angle up over each period, 2 swings it up and back, 3 eases it up and back;
// other modes hold it at 0. The sprite turns about position + pivot.
class SGxSimpleSpriteRotater : public SGxSpriteRotater {
public:
    SGxSimpleSpriteRotater(float amplitudeValue, float phaseValue)
        : angle(amplitudeValue * phaseValue)
        , amplitude(amplitudeValue)
        , phase(phaseValue)
    {
    }
    void Update(SGxSprite& sprite, float dt) override;
    float GetAngle() override { return angle; }

    float angle; // current
    float amplitude;
    float phase;
    float period = 1; // seconds
    int mode = 0;
    TVector2<float> pivot; // from the sprite's position to the point it turns about
    bool pivotAligned = false;
    float time = 0;
};

// Moves a sprite; game code derives it.
class SGxSpriteMover : public SGxSpriteParam {
public:
    void Accept(SGxSpriteParamVisitor& visitor) override { visitor.Visit(*this); }
    virtual void Update(SGxSprite& sprite, float dt) = 0;
};

// Repeats the cel over a screen rectangle, dx and dy pixels apart (rotation and scale are not
// applied).
class SGxSpriteTiler : public SGxSpriteParam {
public:
    SGxSpriteTiler(const Fw::TRect<int>& area, float distanceX, float distanceY)
        : rect(area)
        , dx(distanceX)
        , dy(distanceY)
    {
    }
    void Accept(SGxSpriteParamVisitor& visitor) override { visitor.Visit(*this); }

    Fw::TRect<int> rect;
    float dx;
    float dy;
};

// Collects, on construction, the last parameter of each kind in attach order.
class SGxSpriteParamAccum : public SGxSpriteParamVisitor {
public:
    explicit SGxSpriteParamAccum(SGxSprite& sprite);
    SGxSpriteParamAccum(const SGxSpriteParamAccum&) = delete;
    SGxSpriteParamAccum& operator=(const SGxSpriteParamAccum&) = delete;

    void Visit(SGxSpriteScale& param) override { scale = &param; }
    void Visit(SGxSpriteColor& param) override { color = &param; }
    void Visit(SGxSpriteFramer& param) override { framer = &param; }
    void Visit(SGxSpriteRotater& param) override { rotater = &param; }
    void Visit(SGxSpriteMover& param) override { mover = &param; }
    void Visit(SGxSpriteTiler& param) override { tiler = &param; }

    SGxSprite& sprite;
    boost::intrusive_ptr<SGxSpriteTiler> tiler;
    boost::intrusive_ptr<SGxSpriteMover> mover;
    boost::intrusive_ptr<SGxSpriteFramer> framer;
    boost::intrusive_ptr<SGxSpriteRotater> rotater;
    boost::intrusive_ptr<SGxSpriteColor> color;
    boost::intrusive_ptr<SGxSpriteScale> scale;
};

// Advances scales, framers, rotaters and movers; colours and tilers do not change by themselves.
class SGxSpriteParamUpdater : public SGxSpriteParamVisitor {
public:
    SGxSpriteParamUpdater(SGxSprite& spriteToUpdate, float step)
        : sprite(spriteToUpdate)
        , dt(step)
    {
    }
    SGxSpriteParamUpdater(const SGxSpriteParamUpdater&) = delete;
    SGxSpriteParamUpdater& operator=(const SGxSpriteParamUpdater&) = delete;

    void Visit(SGxSpriteScale& param) override { param.Update(sprite, dt); }
    void Visit(SGxSpriteFramer& param) override { param.Update(sprite, dt); }
    void Visit(SGxSpriteRotater& param) override { param.Update(sprite, dt); }
    void Visit(SGxSpriteMover& param) override { param.Update(sprite, dt); }

    SGxSprite& sprite;
    float dt;
};

} // namespace Tesk
