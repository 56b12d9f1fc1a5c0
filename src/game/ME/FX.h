#pragma once

#include "game/ME/ColorRect.h"
#include "game/ME/MoveText.h"
#include "velk/_tesk/particles/ParticleSystemManager.h"
#include "velk/core/GCRefable.h"

#include <memory>

// One part of a cut-scene on screen: letterbox bars, a full-screen fade, a scene, or an entry that
// only steers the movie's queue (Wait, Clear). Each effect draws into its own group, which it
// shows in a host group (the movie's root group) while it runs. Times are in seconds.
class FX : public Tesk::GCRefable {
public:
    explicit FX(Tesk::SGxVecGroup* host);
    // Hides the effect.
    ~FX() override;
    FX(const FX&) = delete;
    FX& operator=(const FX&) = delete;

    // Steps the effect by dt; true once it is done.
    virtual bool Update(float dt) = 0;
    // Adds the own group to the host.
    virtual void Show();
    // Removes the own group from the host.
    virtual void Hide();
    // Hurries the effect on; nothing by default.
    virtual void Skip() { }
    // Whether every moving caption of the effect has been started; false by default.
    virtual bool IsTextQueueEmpty() { return false; }

    // Hides the effect from the old host first; host may be null.
    void SetHost(Tesk::SGxVecGroup* host);

    Tesk::SGxVecGroup& GetGroup() { return *mGroup; }

protected:
    Tesk::SGxVecGroup* mHost = nullptr;
    Tesk::SGxVecGroupPtr mGroup;
};

using FXPtr = boost::intrusive_ptr<FX>;

// Letterbox bars in the colour name's colour ("White", else black) over duration.
class BorderFX : public FX {
public:
    BorderFX(float duration, const std::string& colorName, Tesk::SGxVecGroup* host);
    bool Update(float dt) override { return mBorders.Update(dt); }
    const Borders& GetBorders() const { return mBorders; }

protected:
    Borders mBorders;
};

// The bars slide in.
class StartFX : public BorderFX {
public:
    StartFX(float duration, const std::string& colorName, Tesk::SGxVecGroup* host);
};

// The bars slide out.
class EndFX : public BorderFX {
public:
    EndFX(float duration, const std::string& colorName, Tesk::SGxVecGroup* host);
};

// A black screen fading over duration.
class TransitionFX : public FX {
public:
    TransitionFX(float duration, Tesk::SGxVecGroup* host);
    bool Update(float dt) override { return mTransition.Update(dt); }
    const Transition& GetTransition() const { return mTransition; }

protected:
    Transition mTransition;
};

// Black fades in (alpha 0 to 255).
class TransitionInFX : public TransitionFX {
public:
    TransitionInFX(float duration, Tesk::SGxVecGroup* host);
};

// Black fades out (alpha 255 to 0).
class TransitionOutFX : public TransitionFX {
public:
    TransitionOutFX(float duration, Tesk::SGxVecGroup* host);
};

// The end of a batch: the movie waits until every effect on screen is done.
class WaitFX : public FX {
public:
    using FX::FX;
    bool Update(float) override { return true; }
};

// Takes everything started so far off the screen.
class ClearFX : public FX {
public:
    using FX::FX;
    bool Update(float) override { return true; }
};

// A scene: its particle systems, its sprites and scene objects, a static caption and moving
// captions. Done once the last moving caption has faded out and the play time (0: none) has
// passed.
class SceneFX : public FX {
public:
    SceneFX(float playTime, Tesk::SGxVecGroup* host);

    bool Update(float dt) override;
    // Hurries the moving caption on screen.
    void Skip() override { mMoveText.Skip(); }
    bool IsTextQueueEmpty() override { return mMoveText.IsQueueEmpty(); }

    Tesk::particle_system_manager& GetParticles() { return *mParticles; }
    Tesk::SGxVecGroup& GetObjects() { return *mObjects; }
    StaticText& GetStaticText() { return mStaticText; }
    MoveText& GetMoveText() { return mMoveText; }
    float GetElapsed() const { return mElapsed; }

private:
    boost::intrusive_ptr<Tesk::particle_system_manager> mParticles;
    Tesk::SGxVecGroupPtr mObjects;
    MoveText mMoveText;
    StaticText mStaticText;
    float mPlayTime;
    float mElapsed = 0.0f;
};
