/*
 * Turns a cut-scene's board into a queue of effects and plays them in batches under one root
 * group. The constructor loads the board and, if that succeeds, Init makes the effects and loads
 * the music. SetHost puts the root into a host group; without a host Update does nothing. Update
 * steps the running effects and, once all are done, starts queued ones up to the next Wait. A skip
 * to the end is only noted by Skip and carried out by the next Update, while Pause keeps a nesting
 * level that holds back Update, the music and the drifting particles.
 */
#include "game/ME/ME.h"

#include "game/App/GameErrors.h"
#include "game/App/GameSounds.h"
#include "game/App/LocalizedDir.h"
#include "game/ME/LoadSceneObject.h"
#include "game/ME/SpriteAnima.h"
#include "game/Misc/DataFileReader.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/properties/PropRead.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/image/ImageLib.h"
#include "velk/framework/resources/XmlParser.h"

namespace {

constexpr float kSkipFadeSeconds = 1.0f;
constexpr float kMusicFadeInSpeed = 0.006f;
constexpr float kMusicFadeOutSpeed = 0.01f;

// The cut-scenes' string table of the current language; an empty table (every key shows itself)
// when it cannot be read.
StringTable LoadCaptionTexts()
{
    StringTable table;
    Fw::XMLParser parser;
    const std::string path = GetLocalizedDir() + "strings/Paralaxes.str.xml";
    if (!parser.OpenFile(path)) {
        DataFileReader::ReportMissing(path, "the cut-scenes' captions show their keys until it is there");
    } else if (!table.Load(parser)) {
        // What was read before the fault is kept; the captions it lacks show their keys.
        const std::string what = parser.HasFailed() ? parser.GetErrorText() : "cannot be read to its end";
        GameErrors::ReportError(
            ShownPath(path) + ": " + what + "; captions without a text show their key", false);
    }
    table.Finalize();
    return table;
}

std::vector<std::string> LocalizedCaptions(const std::vector<std::string>& keys, const StringTable& table)
{
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const std::string& key : keys)
        texts.push_back(table.Get(key));
    return texts;
}

bool MovieAppFlag(const char* name)
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr && AnyProps::GetLogged<bool>(*props, name, false, "bool");
}

// Null without an application or when its resource manager is of another kind; FillScene allows
// for both.
Tesk::ResourceManager* MovieResources()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    return app != nullptr ? dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager()) : nullptr;
}

} // namespace

ME::ME(const std::string& folder, MusicManager* music)
    : mFolder(folder)
    , mMusicManager(music)
    , mRoot(new Tesk::SGxVecGroup)
    , mSaved(new Tesk::SGxVecGroup)
{
    // The game's own music manager is used only when the caller gave none.
    if (GameSounds* sounds = GameSounds::Get(); mMusicManager == nullptr && sounds != nullptr)
        mMusicManager = sounds->GetMusicManager();
    mValid = mBoard.Load(folder);
    if (mValid)
        Init();
}

ME::~ME()
{
    Detach();
    mQueue.clear();
    // Running effects point at mRoot and take themselves out of it when destroyed, so they are let
    // go while it still exists.
    ClearRunning();
    mMusic = nullptr;
}

void ME::Report(const std::string& text)
{
    // The set of texts already reported keeps a repeated fault to one report for each ME.
    if (mReported.insert(text).second)
        DataFileReader::ReportFile(VFS::AddSlash(mFolder) + "board.xml", text);
}

void ME::Stop()
{
    Detach();
    mQueue.clear();
    if (mMusic && mMusicManager != nullptr)
        mMusicManager->FadeOut(mMusic->GetId(), true, kMusicFadeOutSpeed);
}

void ME::Init()
{
    // Stop detaches and so forgets the host; it is remembered here and attached again once the
    // queue is filled.
    Tesk::SGxVecGroup* host = mHost;
    Stop();
    mScenesBegun = 0;
    const StringTable texts = LoadCaptionTexts();
    for (const PartInfoPtr& part : mBoard.parts) {
        if (FXPtr effect = MakeEffect(*part, texts))
            mQueue.push_back({ effect, part->type });
    }
    if (host != nullptr)
        SetHost(host, true);
    // Both cases are silent: a board without music, and developer mode with the flag that turns
    // music loading off.
    if (mBoard.musicPath.empty() || (Velk::gDeveloperMode.load() && MovieAppFlag("DontLoadMusics")))
        return;
    const std::string track = "music/" + mBoard.musicPath + ".ogg";
    if (mMusicManager != nullptr)
        mMusic = mMusicManager->LoadTrack(track);
    if (!mMusic)
        Report("its music \"" + track + "\" cannot be loaded: the cut-scene plays without it");
}

FXPtr ME::MakeEffect(const PartInfo& part, const StringTable& texts)
{
    // Effects are made without a host; Update gives them the root group when their turn comes.
    const float time = mBoard.effectTime;
    switch (part.type) {
    case PartInfo::kBorderIn:
        return new StartFX(time, {}, nullptr);
    case PartInfo::kBorderOut:
        return new EndFX(time, {}, nullptr);
    case PartInfo::kTransitionIn:
        return new TransitionInFX(time, nullptr);
    case PartInfo::kTransitionOut:
        return new TransitionOutFX(time, nullptr);
    case PartInfo::kScene: {
        boost::intrusive_ptr<SceneFX> scene = new SceneFX(part.playTime, nullptr);
        FillScene(*scene, part, texts);
        return scene;
    }
    case PartInfo::kWait:
        return new WaitFX(nullptr);
    case PartInfo::kClear:
        return new ClearFX(nullptr);
    default:
        Report("a part of unknown type " + std::to_string(part.type) + " is left out");
        return nullptr;
    }
}

void ME::FillScene(SceneFX& scene, const PartInfo& part, const StringTable& texts)
{
    for (const AnimaInfo& anima : part.animas) {
        // The sprite gets the address of the pause level, not its value, so this object must stay
        // in place while the sprite uses it.
        SpriteAnimaPtr sprite = new SpriteAnima(anima, &mPauseLevel);
        if (sprite->HasImage())
            scene.GetObjects().AddChild(sprite);
        else if (!ImageLib::ImageFileExists(SpriteAnima::ImagePath(anima)))
            ImageLib::ReportMissing(SpriteAnima::ImagePath(anima));
        else
            Report("the picture \"" + ShownPath(SpriteAnima::ImagePath(anima))
                + "\" cannot be loaded: the cut-scene plays without it");
    }
    Tesk::ResourceManager* resources = MovieResources();
    for (const std::string& path : part.sceneObjects) {
        Tesk::SGxNodePtr node;
        LoadSceneObject(node, path, resources != nullptr ? resources->GetImpl() : nullptr);
        if (node)
            scene.GetObjects().AddChild(node);
    }
    for (const ScenePSystemInfo& placed : part.psystems) {
        Tesk::particle_system_definition* found
            = resources != nullptr ? resources->GetParticleSystem(placed.id) : nullptr;
        if (found == nullptr) {
            if (Velk::gDeveloperMode.load())
                GameErrors::ReportError("Can't find ParticleSystem  " + placed.id, false);
            continue;
        }
        Tesk::particle_system_definition definition(*found);
        // The rectangle holds position, then size: 100, 50, 200, 80 places the system at (100, 50)
        // with an emitter shape of 200 by 80.
        if (definition.emitter.shape)
            definition.emitter.shape->SetSize(
                { static_cast<float>(placed.rect[2]), static_cast<float>(placed.rect[3]) });
        Tesk::SGxPSysPtr system = scene.GetParticles().CreateSystem(&definition,
            { static_cast<float>(placed.rect[0]), static_cast<float>(placed.rect[1]) }, placed.z,
            { 0.0f, 0.0f });
        system->velocity = TVector2<float>(placed.speed[0], placed.speed[1]);
        system->stopped = false;
        // The speed is kept beside the system because Pause sets the velocity to zero and needs
        // the original to restore it.
        mDrifting.push_back({ placed.speed[0], placed.speed[1], system });
    }
    scene.GetMoveText().SetTexts(LocalizedCaptions(part.texts, texts), part.letterCoeff);
    scene.GetStaticText().SetTexts(LocalizedCaptions(part.staticTexts, texts));
}

void ME::ClearRunning()
{
    mRunning.clear();
    mRoot->Clear();
}

// True only when every running effect is done and the queue is empty; a paused or hostless
// cut-scene answers false.
bool ME::Update(float dt, float)
{
    if (mHost == nullptr || mPauseLevel > 0)
        return false;
    // Everything is replaced by a one-second fade to black. With nothing left running, this same
    // call goes on to start the fade, and Update answers true once it has ended. The change to
    // kClosing keeps this from happening twice.
    if (mSkipState == kSkipRequested) {
        mQueue.clear();
        ClearRunning();
        mQueue.push_back({ new TransitionInFX(kSkipFadeSeconds, nullptr), PartInfo::kTransitionIn });
        mQueue.push_back({ new WaitFX(nullptr), PartInfo::kWait });
        mSkipState = kClosing;
    }
    bool done = true;
    // No early exit: each effect must get its step even when one before it is not done. Finished
    // effects stay in the list, and on screen, until a Clear.
    for (const FXPtr& effect : mRunning) {
        if (!effect->Update(dt))
            done = false;
    }
    if (!done)
        return false;
    if (mQueue.empty())
        return true;
    // Counts the entries used up, the closing Wait included. From Scene, TransitionOut, Wait,
    // Clear, Scene the first batch takes three; the next starts with the Clear.
    std::size_t passed = 0;
    for (; passed < mQueue.size(); ++passed) {
        Queued& entry = mQueue[passed];
        if (entry.type == PartInfo::kWait) {
            ++passed;
            break;
        }
        if (entry.type == PartInfo::kClear) {
            // This also takes off effects started earlier in the same batch.
            ClearRunning();
            continue;
        }
        // The host has to be set before Show, which does nothing without one.
        entry.effect->SetHost(mRoot.get());
        mRunning.push_back(entry.effect);
        entry.effect->Show();
        if (entry.type == PartInfo::kScene)
            ++mScenesBegun;
    }
    mQueue.erase(mQueue.begin(), mQueue.begin() + static_cast<std::ptrdiff_t>(passed));
    return false;
}

bool ME::Skip(bool toEnd)
{
    if (mSkipState != kPlaying)
        return false;
    // True is answered only for the call that starts the skip to the end; a plain skip hurries the
    // running effects and answers false.
    if (toEnd) {
        mSkipState = kSkipRequested;
        return true;
    }
    for (const FXPtr& effect : mRunning)
        effect->Skip();
    return false;
}

void ME::Pause(bool pause)
{
    // Pauses nest: after two pauses, one resume leaves the level at 1 and the cut-scene still
    // held. Extra resumes stop at 0, so the next pause works at once.
    mPauseLevel = std::max(0, mPauseLevel + (pause ? 1 : -1));
    const bool playing = mMusic && mMusicManager != nullptr && mMusicManager->IsPlaying(mMusic->GetId());
    if (mPauseLevel > 0) {
        if (playing)
            mMusicManager->Pause(mMusic->GetId());
        for (Drifting& drifting : mDrifting)
            drifting.system->velocity = TVector2<float>(0.0f, 0.0f);
        return;
    }
    if (mMusic && mMusicManager != nullptr && !playing)
        mMusicManager->Resume(mMusic->GetId());
    for (Drifting& drifting : mDrifting)
        drifting.system->velocity = TVector2<float>(drifting.speedX, drifting.speedY);
}

void ME::SetHost(Tesk::SGxVecGroup* group, bool keepChildren)
{
    mHost = group;
    mSaved->Clear();
    if (mHost == nullptr)
        return;
    if (keepChildren) {
        // The host's children are saved before it is cleared, and Detach puts them back. Without
        // keepChildren they are dropped from the host and Detach restores nothing.
        for (const Tesk::SGxNodePtr& child : mHost->GetChildren())
            mSaved->AddChild(child);
    }
    mHost->Clear();
    mHost->AddChild(mRoot);
}

void ME::Detach()
{
    if (mHost == nullptr)
        return;
    mHost->RemoveChild(mRoot.get());
    for (const Tesk::SGxNodePtr& child : mSaved->GetChildren())
        mHost->AddChild(child);
    mSaved->Clear();
    mHost = nullptr;
    // Resetting the state lets a later showing be skipped again.
    mSkipState = kPlaying;
}

void ME::PlayMusic()
{
    if (!mMusic || mMusicManager == nullptr || mMusicManager->IsPlaying(mMusic->GetId()))
        return;
    // The game's music is faded out before the cut-scene's own track fades in.
    if (GameSounds* sounds = GameSounds::Get())
        sounds->FadeOutMusic();
    mMusicManager->FadeIn(mMusic->GetId(), 0, kMusicFadeInSpeed, !mBoard.musicLoop);
}

int ME::MusicPlaying() const
{
    // Three answers: -1 without a track or manager, 0 when the track is not playing, 1 when it is.
    if (!mMusic || mMusicManager == nullptr)
        return -1;
    return mMusicManager->IsPlaying(mMusic->GetId()) ? 1 : 0;
}

bool ME::NoScenePending()
{
    if (mNoScenePending)
        return true;
    for (const Queued& entry : mQueue) {
        if (entry.type == PartInfo::kScene)
            return false;
    }
    // The answer is kept to save searching the queue again, as Update only takes scenes out of it.
    mNoScenePending = true;
    return true;
}

bool ME::IsOnLastText()
{
    // A scene still queued may bring more captions, so the running ones cannot be the last yet.
    if (!NoScenePending())
        return false;
    for (const FXPtr& effect : mRunning) {
        if (effect->IsTextQueueEmpty())
            return true;
    }
    return false;
}
