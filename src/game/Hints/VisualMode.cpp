/*
 * Carries out scripted commands on the overlays of a level. ReadAttributes builds a mode and
 * subscribes it as its last step; from then on records arrive through OnEvent and OnVisualMode,
 * which checks the address before changing anything. GetStateCommand packs the state into the same
 * record format, so sending its result back goes through the same path. VisualMode adds a lens and
 * a sound, while OrbMode takes its window from the flash light it is coupled to.
 */
#include "game/Hints/VisualMode.h"

#include "game/App/GameApp.h"
#include "game/Hints/Orb.h"
#include "game/Hints/SceneFile.h"
#include "game/Inventory/GUICommon.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/resources/XmlParser.h"
#include "velk/framework/sound/SoundManager.h"

namespace {

constexpr const char* kActiveLevel = "_ACTIVE_LEVEL_";

// Unscoped, so the values compare directly with the raw integers of a record, which may hold
// numbers outside this list.
enum Command : std::int32_t { showHide = 1, playAnima = 2, showPart = 3, changeImage = 4 };
enum ShowBits : std::int32_t {
    lensBit = 1,
    windowBit = 2,
    frontImageBit = 4,
    lightOnBit = 8,
    lightOffBit = 16
};

std::string ModeName(const std::string& levelName, const std::string& name)
{
    // No dot is added for an unnamed mode: level "a" gives "a", and with the name "b" it gives
    // "a.b".
    return name.empty() ? levelName : levelName + "." + name;
}

// The mode hears the process-wide commands from the end of its reading on (once, however often it
// reads): the location-loading thread reads it while the main thread may send commands, which
// then find a mode whose name and overlay are complete.
void SubscribeToCommands(Tesk::Subscriber<GameEvent_VisualMode>& mode)
{
    mode.UnsubscribeAll();
    Tesk::Generator<GameEvent_VisualMode>::Instance().Subscribe(&mode, 0);
}

bool SoundsSkipped()
{
    const Velk::AppProps* props = GetAppProps();
    // The property counts in developer mode only; otherwise sounds are loaded whatever it says.
    return Velk::gDeveloperMode.load() && props != nullptr && props->Get<bool>("DontLoadSounds", false);
}

} // namespace

VisualMode::VisualMode() = default;

VisualMode::~VisualMode()
{
    // Both subscriptions end first, so no event reaches a mode that is being taken apart. The
    // calls are qualified because both bases have a method of this name.
    Tesk::Subscriber<GameEvent_VisualMode>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_InActiveLevel>::UnsubscribeAll();
    StopSound();
    if (mGroup && mOverlay.GetNode()) {
        // The group is shared with the level and can outlive the mode, so the node must not stay
        // in it.
        mGroup->RemoveChild(mOverlay.GetNode());
    }
}

void VisualMode::ReadAttributes(
    const Fw::XMLElement& element, const std::string& levelName, const std::string& directory)
{
    mDirectory = directory;
    // Set before anything else is read, since the error reports below begin with the name.
    mName = ModeName(levelName, element.GetAttribute("name"));
    mOverlay.Read(element, directory);
    const std::string& lens = element.GetAttribute("linza_path");
    if (!lens.empty()) {
        const std::string path = directory + lens + ".xml";
        // A lens that fails to load leaves mLens null, and the rest of the mode is still read.
        if (Tesk::SGxNodePtr scene = LoadSceneFile(path)) {
            mLens = new Tesk::SGxPosition(scene, 0, 0, 0);
        } else {
            GameApp::ReportError(mName + ": VisualMode -> cannot load the lens \"" + path + "\"", false);
        }
    }
    // This opens the window only; the lens and its sound wait for a show command.
    if (element.GetAttribute("show") == "true") {
        mOverlay.SetWindowShown(true);
    }
    mBlockClick = element.GetAttribute("block_click") == "true";
    mHideCursor = element.GetAttribute("hide_cursor") == "true";
    const std::string& sound = element.GetAttribute("sound");
    // A sound skipped on purpose is not reported, whereas a missing sound manager is treated like
    // a file that failed to load.
    if (!sound.empty() && !SoundsSkipped()) {
        if (Fw::SoundManager* sounds = Fw::SoundManager::Instance()) {
            mSound = sounds->GetSound("./sounds/" + sound);
        }
        if (!mSound) {
            GameApp::ReportError(
                mName + ": VisualMode -> cannot load the sound \"./sounds/" + sound + "\"", false);
        }
    }
    SubscribeToCommands(*this);
}

void VisualMode::AttachToGroup(const Tesk::SGxVecGroupPtr& group)
{
    mGroup = group;
    if (mGroup && mOverlay.GetNode()) {
        mGroup->AddChild(mOverlay.GetNode());
    }
}

void VisualMode::FollowCursor(float x, float y)
{
    mOverlay.FollowCursor(x, y);
    if (mLens) {
        mLens->position.x = x;
        mLens->position.y = y;
    }
    // Only a playing instance can be panned; one started later gets its pan at the next pointer
    // movement.
    if (mSoundInstance) {
        mSoundInstance->SetPan(GameApp::PanByCursor(x, GameSettings::Current().PanaramaCoefficient));
    }
}

void VisualMode::LoadImages()
{
    mOverlay.LoadImages();
}

void VisualMode::ReleaseImages()
{
    mOverlay.ReleaseImages();
}

void VisualMode::OnEvent(GameEvent_VisualMode& record)
{
    OnVisualMode(record);
}

void VisualMode::OnEvent(GameEvent_InActiveLevel& event)
{
    mLevelActive = event.active;
}

void VisualMode::OnVisualMode(const GameEvent_VisualMode& record)
{
    // The shared address reaches a mode only while its level is active; the mode's own name works
    // at any time.
    if (record.name != mName && !(record.name == kActiveLevel && mLevelActive)) {
        return;
    }
    switch (record.command) {
    case showHide:
        // The value is the complete new state, not a change: 5 shows the lens and front image and
        // closes the window, because bit 2 is missing.
        mLensShown = (record.int_param & lensBit) != 0;
        mOverlay.ShowFrontImage((record.int_param & frontImageBit) != 0);
        mOverlay.SetWindowShown((record.int_param & windowBit) != 0);
        if (mSound) {
            // The old instance is released before a new one starts, or its pointer would be
            // overwritten while it still plays. Showing a lens that is already shown therefore
            // starts its sound anew.
            StopSound();
            if (mLensShown) {
                mSoundInstance = mSound->Play(false, false);
            }
        }
        break;
    case playAnima:
        // The rate comes in thousandths: 1500 plays at 1.5.
        PlayNodeAnima(mLens.get(), record.str_param, static_cast<float>(record.int_param) * 0.001f);
        break;
    case showPart:
        GUICommon::ShowSGxGroup(mLens.get(), record.str_param, record.int_param != 0);
        break;
    case changeImage:
        ChangeFrontImage(record);
        break;
    default:
        GameApp::ReportError(mName + ": VisualMode -> unknown command " + std::to_string(record.command)
                + " (1 to 4): ignored",
            false);
        break;
    }
}

void VisualMode::ChangeFrontImage(const GameEvent_VisualMode& record)
{
    ClippedImage* image = mOverlay.GetImage();
    float depth = static_cast<float>(record.int_param) * 0.001f;
    // The marker must be caught here, as the conversion above has already turned it into a depth
    // of -100.
    if (record.int_param == kKeepDepth) {
        depth = image ? image->mDepth : -100.0f;
    }
    if (!image) {
        return;
    }
    // An empty text changes the depth alone.
    if (!record.str_param.empty()) {
        image->SetFrontImagePath(mDirectory + record.str_param);
        // On an inactive level only the path is stored, so no picture is loaded for a scene that
        // is not in use.
        if (mLevelActive) {
            image->LoadImages();
        }
    }
    image->mDepth = depth;
}

void VisualMode::StopSound()
{
    if (mSoundInstance) {
        mSoundInstance->ReleaseInstance();
        // The instance belongs to the sound manager and must not be touched after its release;
        // null also tells FollowCursor that nothing plays.
        mSoundInstance = nullptr;
    }
}

GameEvent_VisualMode VisualMode::GetStateCommand(std::int32_t type) const
{
    GameEvent_VisualMode record { mName, type, 0, "" };
    if (type == showHide) {
        // Uses the bits that the show command reads: lens and window without the front image give
        // 3.
        record.int_param = (mLensShown ? lensBit : 0) | (mOverlay.IsWindowShown() ? windowBit : 0)
            | (mOverlay.IsFrontImageOn() ? frontImageBit : 0);
    } else if (type == changeImage) {
        if (const ClippedImage* image = mOverlay.GetImage()) {
            const std::string& path = image->GetFrontImagePath();
            // ChangeFrontImage puts the directory in front again, so it is cut off here; otherwise
            // it would appear twice after a replay.
            record.str_param
                = path.compare(0, mDirectory.size(), mDirectory) == 0 ? path.substr(mDirectory.size()) : path;
            // The inverse of the factor 0.001 in ChangeFrontImage: depth 1.5 is stored as 1500,
            // and anything finer than a thousandth is cut off.
            record.int_param = static_cast<std::int32_t>(image->mDepth * 1000);
        }
    }
    return record;
}

OrbMode::OrbMode(Orb* orb)
    : mOrb(orb)
{
}

OrbMode::~OrbMode()
{
    // Commands stop first, then the node leaves the group, which may live on without the mode.
    UnsubscribeAll();
    SetShown(false);
}

void OrbMode::ReadAttributes(
    const Fw::XMLElement& element, const std::string& levelName, const std::string& directory)
{
    // The suffix keeps this address apart from a VisualMode with the same level and name.
    mName = ModeName(levelName, element.GetAttribute("name")) + ".Orb";
    mOverlay.Read(element, directory);
    SubscribeToCommands(*this);
}

void OrbMode::AttachToGroup(const Tesk::SGxVecGroupPtr& group)
{
    mGroup = group;
    SetShown(true);
}

void OrbMode::SetShown(bool shown)
{
    Tesk::SGxNode* node = mOverlay.GetNode();
    // A call before AttachToGroup has no effect and is not remembered; attaching shows the overlay
    // in any case.
    if (!mGroup || !node) {
        return;
    }
    // Testing for the node makes repeated calls harmless: it is neither added twice nor removed
    // when absent.
    if (shown && !mGroup->Contains(node)) {
        mGroup->AddChild(node);
    } else if (!shown && mGroup->Contains(node)) {
        mGroup->RemoveChild(node);
    }
}

void OrbMode::FollowCursor(float x, float y)
{
    mOverlay.FollowCursor(x, y);
}

void OrbMode::LoadImages()
{
    mOverlay.LoadImages();
}

void OrbMode::ReleaseImages()
{
    mOverlay.ReleaseImages();
}

void OrbMode::SetFlashLightFlag(bool on)
{
    mOverlay.SetWindowShown(on);
}

void OrbMode::OnEvent(GameEvent_VisualMode& record)
{
    OnVisualMode(record);
}

void OrbMode::OnVisualMode(const GameEvent_VisualMode& record)
{
    // Unlike VisualMode, this accepts its own name only, not the active level address, and passes
    // over other commands without a report.
    if (record.name != mName || record.command != showHide) {
        return;
    }
    mOverlay.ShowFrontImage((record.int_param & frontImageBit) != 0);
    if (mOrb) {
        // Switching on wins: 9 holds bits 8 and 1 and turns the light on, 1 alone turns it off,
        // and 4 leaves it as it was.
        if ((record.int_param & lightOnBit) != 0) {
            mOrb->SetFlashLight(true);
        } else if ((record.int_param & (lensBit | lightOffBit)) != 0) {
            mOrb->SetFlashLight(false);
        }
        // The window is set from the light's resulting state, so bit 2 of the record has no
        // influence here. Without an orb the window is left alone.
        mOverlay.SetWindowShown(mOrb->IsFlashLightOn());
    }
}

GameEvent_VisualMode OrbMode::GetStateCommand(std::int32_t type) const
{
    GameEvent_VisualMode record { mName, type, 0, "" };
    if (type == showHide) {
        // The light bits are left out, so replaying this record does not switch the flash light.
        record.int_param
            = (mOverlay.IsWindowShown() ? windowBit : 0) | (mOverlay.IsFrontImageOn() ? frontImageBit : 0);
    }
    return record;
}
