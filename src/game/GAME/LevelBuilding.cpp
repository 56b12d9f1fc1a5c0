// Building a level's content on the location-loading thread: its scene nodes, the visuals of its
// objects, the frame and buttons of a popup and the skip-puzzle button.

#include "game/GAME/Level_Board.h"

#include "game/App/GameApp.h"
#include "game/GAME/LevelWidgetParts.h"
#include "game/GAME/Level_Cursor.h"
#include "game/GAME/LocationBoard.h"
#include "game/GameObjects/BoardAnimaContainer.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/GameObjects/PSysContainer.h"
#include "game/GameObjects/SGxObjContainer.h"
#include "game/Hints/Hint.h"
#include "game/Hints/Tupac.h"
#include "game/Hints/VisualMode.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/Game_Board.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/LevelRecord.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/particles/ParticleSystemFile.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/AlignedAnchor.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/IntClamp.h"
#include "velk/core/PathUtils.h"
#include "velk/core/Threads.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>

namespace {

// Advances the loading progress; without one (a deferred build) the build always goes on.
bool Step(LoadProgress* progress, int steps)
{
    return progress == nullptr || progress->Advance(steps);
}

// Answers 0 when there is no profile manager or the stored value is negative. The upper end is not
// limited here; SkipFillTime clamps the value before using it as an index.
int CurrentDifficulty()
{
    if (GetProfileManager() == nullptr) {
        return 0;
    }
    return std::max(GetCurrentProfile().Progress.Difficulty, 0);
}

// A picture file through the shared image cache; null when it cannot be loaded.
Fw::ImagePtr LoadPicture(const std::string& path)
{
    Velk::ImageFileFactory* factory = Velk::ImageFileFactory::Instance();
    Fw::ImagePtr image;
    if (factory != nullptr) {
        bool loaded = true;
        factory->GetImage(image, path, &loaded);
    }
    return image;
}

// Whether the player may point at the object in one of its states.
bool MayBeClicked(const GameObjectPro& object)
{
    const GameObjectInfo& info = object.GetInfo();
    // An object without states is judged by its template, since that is where its flags then come
    // from.
    if (info.states.empty())
        return info.stateTemplate.enable;
    return std::any_of(info.states.begin(), info.states.end(),
        [](const GameObjectStatePtr& state) { return state->enable; });
}

// The object as a player and a content author know it: its name, and the tooltip it shows.
std::string ObjectForPlayer(const GameObjectPro& object)
{
    // Cuts the level's scope off: "cellar.key" becomes "key". Without a dot, find gives npos, and
    // npos + 1 wraps to 0, so the whole name is kept.
    const std::string& name = object.GetName();
    const std::string& tooltip = object.GetInfo().visibility.tooltip;
    return "the object \"" + name.substr(name.find('.') + 1) + "\""
        + (tooltip.empty() ? "" : " (" + tooltip + ")");
}

// Gives the object its visual container: its animas bind to it and its root shows it.
void InstallVisual(GameObjectPro& object, Object_Container* visual)
{
    // The cast picks GameObject's SetVisual, which takes a container; the calls made directly on a
    // GameObjectPro pass a node, a box and a depth instead. Both are needed to give an object its
    // visual.
    static_cast<GameObject&>(object).SetVisual(visual);
}

} // namespace

void Level_Board::SetTipTimes(int difficulty)
{
    const GameSettings settings = GameSettings::Current();
    // Tips come later the further the player is: with a step of 5 seconds, location 3 adds 15
    // seconds to both times. Without a location the number is 0 and nothing is added.
    const float step = GameSettings::ForDifficulty(settings.TipTimeStep, difficulty)
        * static_cast<float>(LocationNumber());
    mFirstTipTime = GameSettings::ForDifficulty(settings.FirstTipTime, difficulty) + step;
    mTipTime = GameSettings::ForDifficulty(settings.TipTime, difficulty) + step;
    mTupac->SetTipTimes(mFirstTipTime, mTipTime);
}

void Level_Board::AddHintGroups()
{
    mSceneGroup->AddChild(mHint->GetIndicatorGroup());
    mSceneGroup->AddChild(mTupac->GetIndicatorGroup());
}

void Level_Board::SetHintParticleDefs(bool iSpy)
{
    mTupac->SetParticleDefs(Hint::FindDefinition("PS_TUPAC_TRACK"), Hint::FindDefinition("PS_TUPAC_START_PT"),
        Hint::FindDefinition("PS_TUPAC_FINISH_PT"), Hint::FindDefinition("PS_TUPAC_FINISH_PT"));
    // Outside an I-spy level the hint keeps the definitions it has; the other set is given in
    // either case.
    if (iSpy) {
        const Tesk::particle_system_definition* spot = Hint::FindDefinition("PS_HINT_ISPY");
        mHint->SetParticleDefs(Hint::FindDefinition("PS_HINT_TRACK"), spot, spot, spot);
    }
}

int Level_Board::LocationNumber() const
{
    return mLocation != nullptr ? mLocation->mNumber : 0;
}

float Level_Board::SkipFillTime(int difficulty) const
{
    // The level's own time has just two entries, so difficulty 2 shares entry 1 with difficulty 1.
    // Zero means the level sets none, and the time is then worked out from the settings: a base of
    // 60 and a step of 10 give 90 in location 3.
    const float own = mSettings.skip_puzzle_fill_up_time[std::clamp(difficulty, 0, 1)];
    if (own != 0.0f) {
        return own;
    }
    const GameSettings settings = GameSettings::Current();
    return GameSettings::ForDifficulty(settings.SkipPuzzleFillUpTime, difficulty)
        + GameSettings::ForDifficulty(settings.SkipPuzzleTimeStep, difficulty)
        * static_cast<float>(LocationNumber());
}

void Level_Board::Load(LoadProgress* progress)
{
    // The particle group has to exist before LoadContent, because BuildParticleSystems adds to it
    // the systems that belong to no object, anima or container.
    mParticleGroup = new Tesk::particle_system_manager;
    mSceneGroup->AddChild(mParticleGroup);
    if (!Step(progress, 1)) {
        return;
    }
    LoadContent(progress);
    // LoadContent returns nothing, so a build that was stopped inside it is noticed only by this
    // step. A stopped build leaves the level without buttons, root node and update subscription.
    if (!Step(progress, 1)) {
        return;
    }
    if (IsPopup()) {
        mFrameRead = ReadBorderFile("./images/gui/Border/PopupLevel/Level.xml", mFrameOffsets);
        static const char* const kFrameIds[kBorderPartCount]
            = { "IMAGE_GUI_BORDER_CONT_L", "IMAGE_GUI_BORDER_CONT_R", "IMAGE_GUI_BORDER_CONT_T",
                  "IMAGE_GUI_BORDER_CONT_B", "IMAGE_GUI_BORDER_CONT_LT", "IMAGE_GUI_BORDER_CONT_RT",
                  "IMAGE_GUI_BORDER_CONT_LB", "IMAGE_GUI_BORDER_CONT_RB" };
        for (int part = 0; part < kBorderPartCount; ++part) {
            // The reference array keeps the images alive for the raw pointers beside it, so the
            // two must be changed together. The ids above stand in the order of the border part
            // numbers.
            mFrameImageRefs[part] = FindImage(kFrameIds[part]);
            mFrameImages[part] = mFrameImageRefs[part].get();
        }
        BuildPopupButtons();
    }
    BuildSkipButton();
    // A popup also spans the whole screen as a widget, which is why its buttons are placed in
    // screen coordinates while its scene is moved by the root node below.
    SetBounds(0, 0, 1024, 768);
    float originX = 0;
    float originY = 0;
    if (IsPopup()) {
        originX = static_cast<float>(mSettings.x);
        originY = static_cast<float>(mSettings.y);
        // The selection gets the opposite of the root node's shift: a popup at 200, 150 has its
        // root there and an offset of -200, -150. Changing one without the other would part what
        // is seen from what is clicked.
        mSelection.SetOffset(-originX, -originY);
    }
    mRootNode = new Tesk::SGxPosition(mSceneGroup, originX, originY, 0.0f);
    // Subscribing comes last, so that no update reaches a level that is still being built.
    Tesk::Generator<Game_Update>::Instance().Subscribe(this, 0);
}

// Finds a popup button's centre in screen pixels from two properties, an anchor code and a pixel
// offset. The anchor is taken in a box that starts at 0, 0, so the popup's position is added
// afterwards: for a popup at 200, 100 with the code "LT" and an offset of 20, 10 the centre is
// 220, 110. A missing or empty code counts as "LT".
Fw::TPoint<float> Level_Board::ButtonCentre(const std::string& anchorKey, const std::string& offsetKey) const
{
    const Velk::AppProps* props = GetAppProps();
    const std::string code = props != nullptr ? props->Get<std::string>(anchorKey, "") : std::string();
    const Fw::TPoint<int> anchor
        = GetAlignedAnchor(AnchorOfCode(code.empty() ? "LT" : code), { 0, 0, mSettings.w, mSettings.h });
    const Fw::TPoint<int> offset = PropertyPoint(offsetKey);
    return { static_cast<float>(mSettings.x + anchor.mX + offset.mX),
        static_cast<float>(mSettings.y + anchor.mY + offset.mY) };
}

void Level_Board::BuildPopupButtons()
{
    const Fw::TPoint<float> help = ButtonCentre("Popup_BtnHelp_PosRel", "Popup_BtnHelp_PosDxy");
    const Fw::ImagePtr helpImage = FindImage("IMAGE_BUTTON_HELP");
    // The help button is only made and placed here; it becomes a child of the level when
    // OnSetPuzzleMode shows the skip button.
    mHelpButton = std::make_unique<Fw::ButtonWidget>(kHelpButtonId, this);
    PlaceButton(*mHelpButton, helpImage, helpImage, help.mX, help.mY);

    const Fw::TPoint<float> close = ButtonCentre("Popup_BtnClose_PosRel", "Popup_BtnClose_PosDxy");
    const Fw::ImagePtr closeImage = FindImage("IMAGE_BUTTON_CLOSE");
    mCloseButton = std::make_unique<Fw::ButtonWidget>(kCloseButtonId, this);
    PlaceButton(*mCloseButton, closeImage, closeImage, close.mX, close.mY);
    // Unlike the help button, the close button is shown from the start, so a popup can be left
    // before any puzzle mode is set.
    AddChild(mCloseButton.get());
}

// Makes the skip button for popups and full-screen levels alike but does not add it to the level:
// it stays unseen until OnSetPuzzleMode finds that it is wanted. The two cases differ in the
// images and the place, which is fixed for a full-screen level and follows the anchor properties
// for a popup.
void Level_Board::BuildSkipButton()
{
    mSkipButtonImage = FindImage("IMAGE_BUTTON_MINI");
    Fw::TPoint<float> centre { 923.0f, 671.0f };
    const char* ids[3] = { "IMAGE_BUTTON_MENU", "IMAGE_BUTTON_MENU_HOVER", "IMAGE_BUTTON_MENU_ON" };
    if (IsPopup()) {
        centre = ButtonCentre("Popup_BtnSkip_PosRel", "Popup_BtnSkip_PosDxy");
        ids[0] = "IMAGE_BUTTON_SKIP_PUZZLE";
        ids[1] = "IMAGE_BUTTON_SKIP_PUZZLE_FILLED";
        ids[2] = "IMAGE_BUTTON_SKIP_PUZZLE_FILLED_ON";
    }
    // As every filling button the factory makes, its hover image is also the overlay that shows
    // its charge, growing from the left.
    const Fw::ImagePtr over = FindImage(ids[1]);
    mSkipButton
        = std::make_unique<CFillingButton>(kSkipButtonId, "", this, CFillingButton::GrowRight, over, nullptr);
    PlaceButton(*mSkipButton, FindImage(ids[0]), over, centre.mX, centre.mY);
    mSkipButton->mDownImage = FindImage(ids[2]);
    Tesk::Color caption;
    GetPropColor("GUI_FontColor", caption, Tesk::Color::White);
    mSkipButton->SetColor(1, caption);
    mSkipButton->SetColor(2, caption);
    // The time follows the difficulty at build time; a later change goes through the
    // ChangeDifficulty event, which rescales the charge.
    mSkipButton->SetFillTime(SkipFillTime(CurrentDifficulty()));
    mSkipButton->Empty();
}

void Level_Board::LoadContent(LoadProgress* progress)
{
    // A level can be built without a location, board or cursor, so each link of the chain is
    // tested; the selection then has no hand to attach to.
    if (mLocation != nullptr && mLocation->mBoard != nullptr && mLocation->mBoard->mCursor != nullptr) {
        mSelection.AttachToHand(&mLocation->mBoard->mCursor->GetSelectedObj());
    }
    mSelection.SetName(mName);
    // Containers come first because both AttachObjects and the placing of nodes look for a
    // container to put things in. AttachObjects in turn comes before the visuals, which are handed
    // to objects found by name.
    BuildContainers();
    AttachObjects();
    if (IsNormalLoadType()) {
        BuildObjects(progress);
    } else {
        // For other load types no picture, particle system or scene object is built. An object
        // named by an anima still gets a small box with no node, so that it has a place in the
        // level.
        for (const AnimaInfo& anima : mSettings.animas) {
            const auto object = FindGameObject(QualifiedName(anima.name));
            GameObjectPro* pro = object != mObjects.end() ? AsPro(**object) : nullptr;
            if (pro != nullptr) {
                // A 10 x 10 box around the picture's place, whatever numbers the file gave.
                const int left = ClampToInt(std::int64_t { TruncateToInt(anima.x) } - 5);
                // The subtraction is made in 64 bits because taking 5 from the lowest int would
                // overflow; the clamp brings the result back into range. A y of 50.8 gives 50 and
                // then a top of 45.
                const int top = ClampToInt(std::int64_t { TruncateToInt(anima.y) } - 5);
                pro->SetVisual({ nullptr, { left, top, 10, 10 }, 0.0f });
            }
        }
    }
    if (!Step(progress, 1)) {
        return;
    }
    LoadAmbientTrack();
    if (!Step(progress, 1)) {
        return;
    }
    mFishManager->LoadFishDefinitions(mSettings.aquarium);
    // Spawning relies on the definitions read on the line before.
    mFishManager->SpawnFish();
    mSceneGroup->AddChild(mFishManager);
    if (!Step(progress, 1)) {
        return;
    }
    LoadVisualModes();
}

std::string Level_Board::QualifiedName(const std::string& name) const
{
    std::string qualified = name;
    QualifyName(qualified, mName);
    return qualified;
}

void Level_Board::AttachObjects()
{
    for (const GameObjectPtr& object : mObjects) {
        // Its kind's fix-ups, a state for an object without one, and its animas.
        object->Load(this);
        SubscribeObject(*object);
        // Only objects that no container takes become selectable in the level itself.
        if (!PlaceInContainer(*object)) {
            if (GameObjectPro* pro = AsPro(*object)) {
                mSelection.AddSelectable(pro);
            }
        }
    }
}

void Level_Board::SubscribeObject(GameObject& object)
{
    // Objects take the level's updates and activation through their subscriber parts.
    if (auto* active = dynamic_cast<Tesk::Subscriber<GameEvent_InActiveLevel>*>(&object)) {
        // The cast gives null for a kind of object that does not listen to this event, so such
        // kinds need no special case here.
        Tesk::Generator<GameEvent_InActiveLevel>::Subscribe(active, 0);
    }
    if (auto* update = dynamic_cast<Tesk::Subscriber<Game_Update>*>(&object)) {
        // An object with global_update is served by the background generator instead of the
        // level's own, so it is subscribed to exactly one of the two and is not updated twice.
        if (object.GetInfo().global_update) {
            mBackgroundUpdate.Subscribe(update, 0);
        } else {
            Tesk::Generator<Game_Update>::Subscribe(update, 0);
        }
    }
}

// Treats a second visual for one object as a fatal content error: it traces the level and the
// name, shows a message and asks the application to quit. It does return, and its callers then
// leave the first visual in place.
void Level_Board::ReportSecondVisual(const std::string& objectName) const
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << " LEVEL = " << mName
                            << "\nПытаемся повторно связать объект ( 2 хрени c одинаковым именем ) : "
                            << objectName;
    Debug::MsgBox("DBG_MSGBOX", "", false);
    if (GameApp* app = GameApp::Instance()) {
        app->Quit();
    }
}

void Level_Board::BuildParticleSystems(std::list<std::pair<std::string, Tesk::SGxNodePtr>>& byParent)
{
    // There is one slot for each placement, at the same index as in the settings. A file that
    // cannot be read leaves null in its slot, so users of this list have to test for it.
    mParticleSystems.assign(mSettings.particleSystems.size(), nullptr);
    for (std::size_t i = 0; i < mSettings.particleSystems.size(); ++i) {
        const PSystemInfo& placement = mSettings.particleSystems[i];
        const std::string file = mSettings.directory + placement.path;
        std::string error;
        const std::unique_ptr<Tesk::particle_system_definition> definition
            = Tesk::LoadParticleSystemDefinition(file, "", VFS::ResLoadContext(nullptr, file), error);
        if (!definition) {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "Level_Board " << mName << ": " << error << "\n";
            // The trace is written in either mode, while the content error is raised in developer
            // mode only; in both cases the other systems are still built.
            if (Velk::gDeveloperMode) {
                GameApp::ReportError("Can't find ParticleSystem  " + placement.id, false);
            }
            continue;
        }
        // The emitter's shape takes the size of the placement, and it must do so before the system
        // is made from this definition.
        if (definition->emitter.shape) {
            definition->emitter.shape->SetSize(
                { static_cast<float>(placement.w), static_cast<float>(placement.h) });
        }
        const Tesk::SGxPSysPtr system(new Tesk::SGxPSys(*definition,
            { static_cast<float>(placement.x), static_cast<float>(placement.y) }, placement.z, { 0, 0 }));
        const Tesk::SGxNodePtr node = system;
        mParticleSystems[i] = node;
        bool taken = false;
        const auto object
            = placement.name.empty() ? mObjects.end() : FindGameObject(QualifiedName(placement.name));
        if (GameObjectPro* pro = object != mObjects.end() ? AsPro(**object) : nullptr) {
            if (pro->HasVisual()) {
                ReportSecondVisual(pro->GetName());
            } else {
                // The placement gives a centre, while the object's box needs its top left corner:
                // x 300 with a width of 40 starts at 280. Odd sizes round down, so a width of 41
                // also starts at 280.
                pro->SetVisual({ node,
                    { placement.x - placement.w / 2, placement.y - placement.h / 2, placement.w,
                        placement.h },
                    placement.z });
                InstallVisual(*pro, new PSysContainer(system, !placement.parent.empty()));
                taken = true;
            }
        }
        // A named parent decides first, even when an object has taken the system. The animas do
        // not exist yet at this point, so the pair is kept for BuildObjects to join later. Without
        // a parent the node goes to its object, else to a container, else to the level's particle
        // group.
        if (!placement.parent.empty()) {
            byParent.emplace_back(placement.parent, node);
        } else if (!taken && !AttachNodeToContainer(placement.name, node)) {
            mParticleGroup->AddChild(node);
        }
    }
    ApplyFinishedParticleSystems();
}

void Level_Board::BuildAnimas(LoadProgress* progress)
{
    // The picture of an object the player already took out of the level (deleted in the saved
    // record, so not built again) goes with it.
    const LevelRecord* record = GetProfileManager() != nullptr ? &GetRecordForWrite() : nullptr;
    // Tells whether the saved record has an object of that name for which the given test holds.
    // Without a profile manager it answers false, so nothing counts as deleted or done.
    const auto saved = [record](const std::string& name, bool (*holds)(const GameObjectRecord&)) {
        return record != nullptr
            && std::any_of(record->GameObjects.begin(), record->GameObjects.end(),
                [&](const GameObjectRecord& object) { return object.Name == name && holds(object); });
    };
    const auto deleted = [](const GameObjectRecord& object) { return object.Deleted; };
    const auto done = [](const GameObjectRecord& object) { return object.State == GameObjectRecord::kDone; };
    for (const AnimaInfo& info : mSettings.animas) {
        if (!Step(progress, 1)) {
            return;
        }
        if (saved(QualifiedName(info.name), deleted)) {
            continue;
        }
        const auto object = FindGameObject(QualifiedName(info.name));
        GameObjectPro* pro = object != mObjects.end() ? AsPro(**object) : nullptr;
        const std::string& file = info.path; // the level's folder is in it already
        // Made before the picture is loaded, so that the loader's reason can be taken from it
        // below and joined into a single report.
        GameErrors::HeldImageReports loaderReports;
        Fw::ImagePtr image = LoadPicture(file);
        if (!image) {
            const std::string loaderReason = loaderReports.TakeAll(file);
            // An object hit on its picture's pixels cannot be clicked without them: the player is
            // told what that costs, since the story may wait for that click.
            const bool costsAClick = pro != nullptr && !pro->HasVisual() && !pro->GetInfo().collision
                && MayBeClicked(*pro) && !saved(pro->GetName(), done);
            // The warning about clicks is left out for an object that has a visual or a collision
            // of its own, that is enabled in none of its states, or that the saved record marks as
            // done.
            const std::string text = mName + ": can't load the picture of anima " + info.name + ": "
                + ShownPath(file) + ": " + GameErrors::PictureFault(file, loaderReason)
                + (costsAClick
                        ? "; " + ObjectForPlayer(*pro) + " cannot be clicked until the picture is mended"
                        : "");
            // A file lost to a damaged pack is reported as that pack's damage.
            if (!VFS::ReportDamage(file, text))
                GameApp::ReportError(text, false);
        }
        // Without a picture the anima has no nodes: it shows nothing, but its object keeps it.
        const BoardAnimaPtr anima(new BoardAnima(info, std::move(image)));
        mAnimas.push_back(anima);
        if (pro == nullptr) {
            continue;
        }
        // Tells the last pass of BuildObjects to leave this anima alone: its object shows it, and
        // adding its node to the scene group as well would place it twice.
        anima->mOwnedByObject = true;
        if (pro->HasVisual()) {
            ReportSecondVisual(pro->GetName());
        } else {
            pro->SetVisual({ anima->GetNode(), anima->GetRect(), 0.0f });
            InstallVisual(*pro, new BoardAnimaContainer(anima));
        }
    }
}

// Works in passes whose order matters. First the particle systems, animas and scene objects are
// made and handed to their objects, then children are joined to parent animas, and only then is
// what remains placed in a container or the scene group. Since an object accepts one visual, a
// particle system comes before an anima of the same name, and both before a scene object.
void Level_Board::BuildObjects(LoadProgress* progress)
{
    std::list<std::pair<std::string, Tesk::SGxNodePtr>> byParent;
    BuildParticleSystems(byParent);
    BuildAnimas(progress);
    for (SGxObjectInfo& placement : mSettings.sceneObjects) {
        const std::string file = mSettings.directory + placement.path;
        VFS::LoaderXml loader(file);
        Tesk::SGxNodePtr scene;
        if (loader.HasError() || !VFS::Load(loader, scene, nullptr)) {
            // A scene that fails to load is reported, but building goes on: a position node is
            // still made around the empty scene, so the object named by the placement has a visual
            // all the same.
            GameApp::ReportError(
                mName + ": can't load the scene object " + placement.name + ": " + ShownPath(file), false);
        }
        const Tesk::SGxNodePtr node(new Tesk::SGxPosition(scene, placement.x, placement.y, placement.z));
        // Stored before the container is made below, because that container is built from the
        // placement and finds the node in it.
        placement.node = node;
        const auto object = FindGameObject(QualifiedName(placement.name));
        if (GameObjectPro* pro = object != mObjects.end() ? AsPro(**object) : nullptr) {
            if (pro->HasVisual()) {
                ReportSecondVisual(pro->GetName());
            } else {
                // The box has no size, only the place with its fractions cut off: 12.9 becomes 12.
                pro->SetVisual(
                    { node, { TruncateToInt(placement.x), TruncateToInt(placement.y), 0, 0 }, placement.z });
                InstallVisual(*pro, new SGxObjContainer(placement));
            }
        } else if (!AttachNodeToContainer(placement.name, node)) {
            mSceneGroup->AddChild(node);
        }
    }
    if (!Step(progress, 1)) {
        return;
    }
    // Joining waits until all animas are made, since a child may stand in the file before its
    // parent. A parent that is not found or has no picture leaves the child on its own, and
    // AddChildAnima refuses a link that would close a circle.
    for (const BoardAnimaPtr& anima : mAnimas) {
        if (anima->GetInfo().parent.empty()) {
            continue;
        }
        const auto parent = std::find_if(mAnimas.begin(), mAnimas.end(), [&](const BoardAnimaPtr& other) {
            return other->GetInfo().name == QualifiedName(anima->GetInfo().parent);
        });
        if (parent != mAnimas.end() && (*parent)->GetNode() && !(*parent)->AddChildAnima(*anima)) {
            GameApp::ReportError(mName + ": anima " + anima->GetInfo().name + " can't be a child of "
                    + (*parent)->GetInfo().name + ": it is that anima or one of its parents",
                false);
        }
    }
    for (const auto& entry : byParent) {
        const std::string parentName = QualifiedName(entry.first);
        const auto parent = std::find_if(mAnimas.begin(), mAnimas.end(),
            [&](const BoardAnimaPtr& anima) { return anima->GetInfo().name == parentName; });
        // A system whose parent is not among the animas is attached to nothing here.
        if (parent != mAnimas.end()) {
            (*parent)->AttachNode(entry.second);
        }
    }
    if (!Step(progress, 1)) {
        return;
    }
    for (auto it = mAnimas.begin(); it != mAnimas.end();) {
        const BoardAnima& anima = **it;
        // The conditions are in a fixed order because the last one acts as well as asks:
        // AttachNodeToContainer puts the node into a container when it can. It must run only for
        // an anima that has a node, no parent and no object showing it.
        if (!anima.GetNode() || anima.GetParent() != nullptr || anima.mOwnedByObject
            || AttachNodeToContainer(anima.GetInfo().name, anima.GetNode())) {
            ++it;
        } else if (IsContainerObjectName(anima.GetInfo().name)) {
            // The name belongs to a container, yet no container took the node, so the anima is
            // dropped and not shown in the level. erase returns the next element, which is why
            // this branch does not advance the iterator.
            it = mAnimas.erase(it);
        } else {
            mSceneGroup->AddChild(anima.GetNode());
            ++it;
        }
    }
    // The objects show their visuals through their roots; those of container popups are shown
    // by their popups.
    for (const GameObjectPtr& object : mObjects) {
        if (!IsContainerObjectName(object->GetName())) {
            object->AttachToGroup(mSceneGroup);
        }
    }
}

void Level_Board::LoadVisualModes()
{
    Fw::XMLParser parser;
    // A level whose object file cannot be opened simply gets no modes; nothing is reported from
    // here.
    if (!parser.OpenFile(mSettings.directory + "gameobjects.xml")) {
        return;
    }
    Fw::XMLElement element;
    while (parser.NextElement(element)) {
        // Only start tags at the top level count, so an element of the same name nested in another
        // one is passed over.
        if (element.mType != Fw::XMLElement::TYPE_START || !element.mSection.GetPath().empty()) {
            continue;
        }
        if (element.mValue == "VisualMode") {
            mVisualMode = std::make_unique<VisualMode>();
            mVisualMode->ReadAttributes(element, mName, mSettings.directory);
            mVisualMode->AttachToGroup(mSceneGroup);
            // Only the visual mode listens to the level's activation; the orb mode below is not
            // subscribed.
            Tesk::Generator<GameEvent_InActiveLevel>::Subscribe(mVisualMode.get(), 0);
        } else if (element.mValue == "OrbMode") {
            // The orb belongs to the location, so without one the mode is made with a null orb.
            mOrbMode = std::make_unique<OrbMode>(mLocation != nullptr ? mLocation->GetOrb() : nullptr);
            mOrbMode->ReadAttributes(element, mName, mSettings.directory);
            mOrbMode->AttachToGroup(mSceneGroup);
        }
    }
}
