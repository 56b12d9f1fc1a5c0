#pragma once

#include "game/InLevel/Pauseable.h"
#include "velk/_tesk/particles/ParticleSystemManager.h"
#include "velk/_tesk/scene/SGxWidget.h"
#include "velk/framework/sound/SoundManager.h"
#include "velk/framework/widgets/ButtonWidget.h"

#include <string>

class HookInterface;

// The image button of the game's menus, dialogs and HUD. On top of the framework's button it has
// its own enabled switch and a pause counter (a disabled or paused button ignores hover, press
// and release), plays a sound when the pointer enters and when it is clicked, runs a particle
// system while hovered, and offers every release to the location's click filter first.
//
// The enabled switch is separate from the widget's disabled flag (SetDisabled), which only picks
// the disabled look. The particle time is the scene time of the SGxWidget base: the update steps
// since the last draw, in units of 10 ms. Main thread only.
class PSButtonWidget : public Tesk::SGxWidget<Fw::ButtonWidget>, public Pauseable {
public:
    // Sound kinds of SetSound.
    enum SoundKind : int { SoundOver = 0, SoundPress = 1 };

    // listener null: the framework's default listener. hook (not owned, may be null) is asked
    // first about every release.
    PSButtonWidget(int id, Fw::ButtonListener* listener, HookInterface* hook);

    // Enabling under the pointer highlights the button at once; disabling drops the highlight.
    void SetEnabled(bool enable);
    bool IsEnabled() const { return mEnabled; }

    // A particle system of definition at position (button coordinates) in the button's particle
    // manager; null for no definition.
    virtual Tesk::SGxPSys* AddParticles(
        const Tesk::particle_system_definition* definition, TVector2<float> position);
    // kind SoundOver or SoundPress: the sound of that resource id (none when it is not loaded);
    // other kinds are for derived buttons.
    virtual void SetSound(int kind, const std::string& id);
    // The images, then the label.
    virtual void DrawButton(Graphics& g);
    // The state images, or without images the bevelled frame of the colour table.
    virtual void DrawImages(Graphics& g);
    virtual void DrawLabel(Graphics& g);

    void Draw(Graphics& g) override;
    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    void OnDetachedFromManager(Fw::WidgetManager* manager) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clicks) override;
    void MouseUp(int x, int y, int button, int clicks) override;
    // Opaque pixels of the over image when there is one, else of the normal image.
    bool IsOpaqueAt(int x, int y) override;

    // Shared with every user of the resource (not owned, never changed here): each system runs
    // on its own copy. Set by the button factory; null for no particles.
    const Tesk::particle_system_definition* mParticleDefinition = nullptr;
    Tesk::SGxPSysPtr mParticles; // the running system, or none
    Tesk::SGxVecGroupPtr mDrawGroup;
    boost::intrusive_ptr<Tesk::particle_system_manager> mParticleManager; // a child of mDrawGroup
    bool mPointerInside; // the pointer is over the button, also while the button ignores it
    bool mEnabled = true;
    HookInterface* mHook; // not owned; may be null
    Fw::SoundSourcePtr mPressSound;
    Fw::SoundSourcePtr mOverSound;

protected:
    // Click-filter kind of the HUD's buttons.
    static constexpr int kHookSourceButton = 3;

    // Enabled and not paused.
    bool Reacts() const { return mEnabled && !IsPaused(); }
    // Lets the running system emit again, or starts one over the whole button.
    void EmitParticles();
    // The running system, if any, stops emitting; its particles die out.
    void StopEmitting();
    // The button's hover, press and release handling with its particles and sounds, for derived
    // buttons that decide themselves whether it applies.
    void HoverEffects();
    void PressRelease(int x, int y, int button, int clicks);
    // Offers the release to the click filter; true when the filter took it.
    bool HookTakesRelease(int x, int y, int button, int clicks);

private:
    // A system of the definition at the button's centre, its emitter the size of the button.
    Tesk::SGxPSys* AddButtonParticles();
    // Shown pressed, as the images and the label draw it.
    bool ShownDown() const { return IsShownPressed() != mInverted; }
    void DrawFrame(Graphics& g, bool shownDown);
};
