/*
 * Gives an object the player can point at its hit test, glow, fade, clicks, item handling and
 * capture. Once the visual is installed, LoadVisibility builds the glow sprite, places the given
 * items and loads the sounds, using the object's position. Update then steps the glow from
 * mHovered and mGlowReady, which MouseEnter, MouseLeave and StepGlow keep, and the fade from
 * mVisible, which the state methods set. OnClick runs the click reaction or hands a carried item's
 * name to AcceptItem, and the reactions run through ExecuteState. Position, rectangle and hit test
 * ask the collision shape first, then the visual container, then the plain placement.
 */
#include "game/GameObjects/GameObjectPro.h"

#include "game/App/GameApp.h"
#include "game/GAME/ContainerPopup.h"
#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GAME/ObjCollision.h"
#include "game/InLevel/DevelopObjectControl.h"
#include "game/InLevel/Game_Board.h"
#include "game/Profile/ProfileManager.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "game/Settings/GameSettings.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/core/Debug.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace {

// Where an item action without a position of its own puts the item: the board's centre.
constexpr float kUnplacedX = 512.0f;
constexpr float kUnplacedY = 384.0f;

// The glow sprite lies just in front of its object.
constexpr float kGlowDepthOffset = 0.09f;

// Outside developer mode the answer is false whatever the property says, so a leftover setting has
// no effect on a player.
bool DeveloperProperty(const char* key)
{
    const Velk::AppProps* props = GetAppProps();
    return Velk::gDeveloperMode.load() && props != nullptr && props->Get<bool>(key, false);
}

// Packs as alpha, red, green, blue from the top byte down: blue (0, 0, 255) with alpha 50 gives
// 0x320000FF. Alpha must be 0..255; it is widened to unsigned first, because 170 << 24 does not
// fit a signed int.
std::uint32_t Argb(const Tesk::Color& colour, int alpha)
{
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(colour.r) << 16
        | static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
}

} // namespace

GameObjectPro::GameObjectPro()
    : mCircleSpeed(GameSettings::Current().CircleSpeed)
{
}

GameObjectPro::~GameObjectPro()
{
    // The root holds its own references to these nodes, so dropping the members alone would leave
    // them in the scene. Only the latest burst is tracked here; BurstOwnParticles marks the one
    // before it as stopped when it makes another.
    const Tesk::SGxVecGroupPtr& root = GetRoot();
    if (mGlowColour) {
        root->RemoveChild(mGlowColour.get());
    }
    if (mBurstSystem) {
        root->RemoveChild(mBurstSystem.get());
    }
}

std::string GameObjectPro::LevelName() const
{
    if (const Level_Board* level = GetLevel()) {
        return level->GetName();
    }
    // Without a level the qualified name serves: "cellar.door" gives "cellar". A name without a
    // dot comes back whole, since find then returns npos.
    const std::string& name = GameObject::GetName();
    return name.substr(0, name.find('.'));
}

void GameObjectPro::LoadVisibility()
{
    // A click box without a node does not count as a visual in HasVisual, although HitTest and
    // GetPos do accept one.
    if (!HasVisual() && !mInfo.collision) {
        const std::string text = GetName() + " : can't find any Visibility( Anima or PSystem or Collision )";
        {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << text << "\n";
        }
        Debug::MsgBox("DBG_MSGBOX", "", false);
        // Also into the error list, so that the content author finds the object named there.
        GameApp::ReportError("level " + LevelName() + ": " + text, false);
        if (GameApp* app = GameApp::Instance()) {
            app->Quit();
        }
    }
    // Quit does not leave this method, so these steps also run for an object that was just
    // reported; GetPos has a fallback for that case.
    BuildGlowSprite();
    PlaceItems();
    LoadSounds();
}

void GameObjectPro::BuildGlowSprite()
{
    // Keeps a repeated LoadVisibility from adding a second glow node to the root.
    if (mGlowSprite) {
        return;
    }
    const std::string& name = GameObject::GetName();
    const std::size_t dot = name.find('.');
    // The picture is named after the part behind the dot: "cellar.door" looks for "door_g" in the
    // object's directory.
    const std::string path
        = mInfo.directory + (dot == std::string::npos ? name : name.substr(dot + 1)) + "_g";
    GameApp* app = GameApp::Instance();
    Fw::ImagePtr image = app != nullptr ? app->LoadImageRef(path) : nullptr;
    if (!image || image->GetWidth() <= 0) {
        return;
    }
    if (const boost::intrusive_ptr<Object_Container>& visual = GameObject::GetVisual()) {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        visual->GetRect(left, top, width, height);
        // A visual that reports no width cannot be compared, so the glow is then built at the
        // picture's own size.
        if (width > 0 && (image->GetWidth() != width || image->GetHeight() != height)) {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "level " << LevelName() << ", object " << GetName()
                                    << ": glow picture " << path << " is " << image->GetWidth() << "x"
                                    << image->GetHeight() << ", the object " << width << "x" << height
                                    << "; no glow\n";
            return;
        }
    }
    const Position pos = GetPos();
    mGlowSprite = new Tesk::SGxSprite(image);
    // Smaller z is nearer the viewer, hence the subtraction. The depth is fixed here; StepGlow
    // later moves only x and y.
    mGlowSprite->position = { pos.x, pos.y, pos.z - kGlowDepthOffset };
    // Alpha 0 keeps the glow unseen until StepGlow raises it. The colour node wraps the sprite, so
    // it is the colour node that goes into the root and must come out of it again.
    mGlowColour = new Tesk::SGxColor(mGlowSprite, Tesk::Color(255, 255, 255, 0));
    GetRoot()->AddChild(mGlowColour);
}

Fw::TPoint<float> GameObjectPro::ScreenPos(bool withLevel)
{
    const Position pos = GetPos();
    Fw::TPoint<float> at { pos.x, pos.y };
    if (mContainer != nullptr) {
        at.mX += static_cast<float>(mContainer->GetContentRect().mX);
        at.mY += static_cast<float>(mContainer->GetContentRect().mY);
    }
    if (withLevel && GetLevel() != nullptr) {
        at.mX += static_cast<float>(GetLevel()->mX);
        at.mY += static_cast<float>(GetLevel()->mY);
    }
    return at;
}

// PlaceItems and LoadSounds both rely on this walk. A new list of reactions in mInfo needs its own
// loop here, or its items stay at the board's centre and its sounds are not loaded ahead. The
// visitor gets the live reactions, and its changes last.
void GameObjectPro::ForEachReaction(bool withDefault, const std::function<void(GameObjectProperties&)>& visit)
{
    for (const GameObjectStatePtr& state : mInfo.states) {
        visit(*state);
    }
    visit(mInfo.done);
    visit(mInfo.mouseEnter);
    for (const AppliedObjPtr& entry : mInfo.mouseEnter.carried) {
        visit(*entry);
    }
    for (const AppliedObjPtr& entry : mInfo.appliedObjs) {
        visit(*entry);
    }
    for (const AppliedObjPtr& entry : mInfo.wrongObjs) {
        visit(*entry);
    }
    visit(mInfo.mouseLeave);
    visit(mInfo.mouseClick);
    visit(mInfo.deselect);
    visit(mInfo.decapture);
    if (withDefault && mInfo.defaultWrongObj) {
        visit(*mInfo.defaultWrongObj);
    }
}

void GameObjectPro::PlaceItems()
{
    const Fw::TPoint<float> at = ScreenPos(true);
    ForEachReaction(false, [&at](GameObjectProperties& reaction) {
        for (GameEvent_BeltPack& item : reaction.mBeltPackItems) {
            // The exact comparison works because both constants are whole numbers that a float
            // holds exactly. An item deliberately set to 512, 384 counts as unplaced too. Once
            // moved, an item no longer matches, unless the object itself stands at that point.
            if (item.x == kUnplacedX && item.y == kUnplacedY) {
                item.x = at.mX;
                item.y = at.mY;
            }
        }
    });
}

void GameObjectPro::LoadSounds()
{
    if (DeveloperProperty("DontLoadSounds")) {
        return;
    }
    const float x = ScreenPos(false).mX;
    const float coefficient = GameSettings::Current().PanaramaCoefficient;
    Sound_GameObject& sounds = GetSounds();
    ForEachReaction(true, [&](GameObjectProperties& reaction) {
        for (ObjectSoundInfo& sound : reaction.mSounds) {
            // Entries passed over here keep the pan they already have.
            if (sound.state != 1 || sound.path.empty()) {
                continue;
            }
            // Maps x 0..1024 to -1..1 before scaling: x 768 gives 0.5, and with a pan_coeff of 1
            // and a coefficient of 0.5 the pan is 0.25. The clamp catches objects off the board
            // and large factors. The result is stored in the reaction's own entry, which
            // ExecuteState later hands to the sound player.
            sound.pan.current
                = std::clamp(sound.pan_coeff * coefficient * (x / 1024.0f * 2.0f - 1.0f), -1.0f, 1.0f);
            sounds.LoadSound(sound.path);
        }
    });
}

bool GameObjectPro::HitTest(float x, float y) const
{
    // A collision shape decides alone: a miss on it is final, even where the visual has a pixel.
    // The same holds for the visual against the placement's rectangle.
    if (mInfo.collision) {
        return mInfo.collision->HitTest(static_cast<int>(x), static_cast<int>(y));
    }
    if (const boost::intrusive_ptr<Object_Container>& visual = GameObject::GetVisual()) {
        return visual->HitTest(x, y);
    }
    if (mVisual.rect.mWidth > 0 && mVisual.rect.mHeight > 0) {
        const Fw::TRect<int>& r = mVisual.rect;
        return x >= static_cast<float>(r.mX) && y >= static_cast<float>(r.mY)
            && x < static_cast<float>(r.mX + r.mWidth) && y < static_cast<float>(r.mY + r.mHeight);
    }
    return false;
}

void GameObjectPro::Update(float dt)
{
    GameObject::Update(dt);
    // Runs after the base update, so the glow and the fade work with the flags and position as
    // that update leaves them.
    StepGlow(dt);
    UpdateFade(dt);
}

void GameObjectPro::StepGlow(float dt)
{
    const float delay = mInfo.glow_delay;
    if (delay > 0.0f) {
        // The timer runs back while the pointer is away instead of dropping to 0. With a delay of
        // 0.5 s, leaving at 0.3 and returning 0.1 s later leaves 0.2 on the timer, so 0.3 s more
        // make the glow ready. MouseLeave is what clears mGlowReady.
        mGlowDelayTimer = std::clamp(mGlowDelayTimer + (mHovered ? dt : -dt), 0.0f, delay);
        if (mGlowDelayTimer >= delay) {
            mGlowReady = true;
        }
    } else if (mHovered) {
        mGlowReady = true;
    }
    const float period = mInfo.glow_period;
    const bool glowing = IsGlowing();
    // The sign of the period picks the mode: zero switches the glow at once, a positive value is
    // the time of a full rise or fall, and a negative one uses mCircleSpeed in alpha per second.
    // With a period of 2 s, 0.5 s of hovering gives 63.75, drawn as 63.
    if (period == 0.0f) {
        mGlowAlpha = glowing ? 255.0f : 0.0f;
    } else if (period > 0.0f) {
        mGlowPeriodTimer = std::clamp(mGlowPeriodTimer + (glowing ? dt : -dt), 0.0f, period);
        mGlowAlpha = mGlowPeriodTimer / period * 255.0f;
    } else {
        mGlowAlpha = std::clamp(mGlowAlpha + (glowing ? dt : -dt) * mCircleSpeed, 0.0f, 255.0f);
    }
    // mGlowColour is made together with the sprite, so this one test covers both.
    if (mGlowSprite) {
        const Position pos = GetPos();
        mGlowSprite->position.x = pos.x;
        mGlowSprite->position.y = pos.y;
        mGlowColour->color.a = static_cast<int>(mGlowAlpha);
    }
}

void GameObjectPro::UpdateFade(float dt)
{
    SetNodeColour(Tesk::Color(255, 255, 255, StepFade(dt)));
}

int GameObjectPro::StepFade(float dt)
{
    const float period = mVisible ? mInfo.visibility.fade_in : mInfo.visibility.fade_out;
    // The first step starts at the end of the fade, so an object appears in its initial state at
    // once, even though SetVisibleFlag may have set the timer to 0 before.
    if (mRestartFade) {
        mFadeTimer = period;
        mRestartFade = false;
    }
    mFadeTimer = std::clamp(mFadeTimer + dt, 0.0f, period);
    // A zero period counts as complete, which also avoids dividing by zero. Hiding over 2 s, a
    // timer of 0.5 gives f 0.25, alpha 0.75 and a result of 191.
    const float f = period == 0.0f ? 1.0f : mFadeTimer / period;
    const float alpha = mVisible ? f : 1.0f - f;
    return static_cast<int>(alpha * 255.0f);
}

void GameObjectPro::SetVisibleFlag(bool visible)
{
    // Setting the same value again must not touch the timer, or each state change that keeps the
    // visibility would replay the fade.
    if (visible != mVisible) {
        mFadeTimer = 0.0f;
    }
    mVisible = visible;
}

void GameObjectPro::ApplyCurrentState()
{
    // The current state must be a valid index into mInfo.states; nothing here checks it.
    const GameObjectState& state = *mInfo.states[GetCurrentState()];
    const bool wasEnabled = mEnabled;
    mEnabled = state.enable;
    SetVisibleFlag(state.visible);
    GameObject::ApplyCurrentState();
    // Sent after the base class has applied the state, and only when the enabled flag really
    // changed; a change of visibility alone sends nothing. ApplyDoneState, by contrast, sends the
    // event on each call.
    if (mEnabled != wasEnabled) {
        Send(GameEvent_stateHaseBeenChanged { LevelName() });
    }
}

void GameObjectPro::ApplyDoneState()
{
    mEnabled = mInfo.done.enable;
    SetVisibleFlag(mInfo.done.visible);
    GameObject::ApplyDoneState();
    Send(GameEvent_stateHaseBeenChanged { LevelName() });
}

void GameObjectPro::ApplyLinksState()
{
    // The links state contributes only its visible flag; the object is disabled regardless, and no
    // event is sent from here.
    mEnabled = false;
    SetVisibleFlag(mInfo.links.state.visible);
    GameObject::ApplyLinksState();
}

void GameObjectPro::BecomeDone()
{
    // BurstOwnParticles simply returns when the mask or the particle definition is missing, so the
    // object becomes done either way.
    if (mOwnParticle) {
        BurstOwnParticles();
    }
    GameObject::BecomeDone();
}

void GameObjectPro::DebugKill()
{
    if (DeveloperProperty("RightClickKillObject")) {
        BecomeDone();
    }
}

void GameObjectPro::GetTooltip(std::string& text, float, float)
{
    // Without a profile manager the difficulty counts as 0, which shows the tooltip. When neither
    // condition holds, the caller's text is left as it was.
    const int difficulty = GetProfileManager() != nullptr ? GetCurrentProfile().Progress.Difficulty : 0;
    if (mInfo.tooltip_advanced || difficulty == 0) {
        text = mInfo.visibility.tooltip;
    }
}

bool GameObjectPro::OnClick(GameObj_SelectionManager& manager, int button)
{
    const bool developer = Velk::gDeveloperMode.load();
    if (button == 2 && developer) {
        OpenObjectControl(manager);
        return false;
    }
    Selectable* carried = button == 0 ? manager.GetSelectedObject() : nullptr;
    if (carried != nullptr) {
        // Copied, because GetName gives a reference into the carried object and the reactions run
        // below may affect that object.
        const std::string item = carried->GetName();
        if (!mInfo.open_by_apply) {
            return AcceptItem(item, true, true);
        }
        // The result is ignored because any item opens the object. Passing false for the wrong
        // reaction keeps an unlisted item from being answered as a mistake; a listed one still
        // runs its Objects entry.
        AcceptItem(item, true, false);
        // Opening by any applied item: the click's containers and popups open, nothing else of
        // the click reaction runs.
        for (const GameEvent_Container& container : mInfo.mouseClick.mContainers) {
            Send(container);
        }
        for (const GameEvent_JumpLevel& jump : mInfo.mouseClick.mJumps) {
            if (jump.open) {
                Send(jump);
            }
        }
        return true;
    }
    if (button == 0) {
        // An empty-handed click counts only for the enabled object the manager has under the
        // pointer, so one overlapped by another does not react.
        if (manager.GetHoveredIfEnabled() != static_cast<Selectable*>(this)) {
            return false;
        }
        RunMouseClick();
        return true;
    }
    if (developer) {
        DebugKill();
    }
    return false;
}

void GameObjectPro::OpenObjectControl(const GameObj_SelectionManager& manager)
{
    Level_Board* level = GetLevel();
    LocationBoard* location = level != nullptr ? level->GetLocation() : nullptr;
    // Checked before the panel is created, so that one is made only when there is a board to take
    // it.
    if (location == nullptr || location->mBoard == nullptr) {
        return;
    }
    const SelectionPointerState& pointer = manager.GetState();
    location->mBoard->ShowObjectControl(
        new DevelopObjectControl(*this, static_cast<int>(pointer.x), static_cast<int>(pointer.y)));
}

bool GameObjectPro::AcceptItem(const std::string& itemName, bool apply, bool wrongReaction)
{
    // Finds the first entry of that name; later duplicates in the same list are never reached.
    const auto named = [&itemName](const std::list<AppliedObjPtr>& entries) {
        return std::find_if(entries.begin(), entries.end(),
            [&itemName](const AppliedObjPtr& entry) { return entry->name == itemName; });
    };
    const auto applied = named(mInfo.appliedObjs);
    if (applied != mInfo.appliedObjs.end()) {
        if (apply) {
            // Held: the reaction may remove its own entry.
            const AppliedObjPtr entry = *applied;
            // Flagged before the reaction runs, so whatever the reaction sets off already sees the
            // entry as used.
            entry->used = true;
            ExecuteState(*this, *entry);
        }
        return true;
    }
    // The reaction of a capture entry is left to SetCapturedBy, which runs it when the capture
    // takes place.
    if (named(mInfo.captureObjs) != mInfo.captureObjs.end()) {
        return true;
    }
    // A pure query ends here, so asking about an item never sets off a wrong reaction.
    if (!apply || !wrongReaction) {
        return false;
    }
    const auto wrong = named(mInfo.wrongObjs);
    // An entry for this very item wins over the default, which may be null; then nothing happens.
    const AppliedObjPtr reaction = wrong != mInfo.wrongObjs.end() ? *wrong : mInfo.defaultWrongObj;
    if (reaction) {
        ExecuteState(*this, *reaction);
    }
    return false;
}

bool GameObjectPro::TryApplyItem(const std::string& itemName, const SelectionPointerState&)
{
    // With apply off, the last argument makes no difference.
    return AcceptItem(itemName, false, true);
}

bool GameObjectPro::SetCapturedBy(Selectable* captor, bool captured)
{
    if (captor == nullptr) {
        return false;
    }
    if (!captured) {
        // Cleared before the reaction runs, so the Decapture reaction finds the object already
        // free.
        mCaptor = nullptr;
        mCaptured = false;
        RunDecapture();
        return true;
    }
    if (mCaptured) {
        return false;
    }
    mCaptor = captor;
    const std::string& name = captor->GetName();
    const auto entry = std::find_if(mInfo.captureObjs.begin(), mInfo.captureObjs.end(),
        [&name](const AppliedObjPtr& capture) { return capture->name == name; });
    // A captor without an entry still captures the object, just without a reaction. mCaptured is
    // set only after the reaction, while mCaptor is already known during it.
    if (entry != mInfo.captureObjs.end()) {
        const AppliedObjPtr reaction = *entry;
        ExecuteState(*this, *reaction);
    }
    mCaptured = true;
    return true;
}

bool GameObjectPro::CanSelect(const SelectionPointerState& state)
{
    // The hit test comes last, so captured and disabled objects skip its cost.
    return !mCaptured && IsEnabled() && HitTest(state.x, state.y);
}

Selectable::Position GameObjectPro::GetPos()
{
    if (mInfo.collision) {
        return { mInfo.collision->GetPosX(), mInfo.collision->GetPosY(), mInfo.collision->GetPosZ() };
    }
    if (const boost::intrusive_ptr<Object_Container>& visual = GameObject::GetVisual()) {
        Position pos;
        visual->GetPos(pos.x, pos.y, pos.z);
        return pos;
    }
    if (mVisual.node || mVisual.rect.mWidth > 0) {
        return { static_cast<float>(mVisual.rect.mX), static_cast<float>(mVisual.rect.mY), mVisual.z };
    }
    // Stands for "no position": nothing was found to take one from.
    return { -1, -1, -1 };
}

void GameObjectPro::SetPos(float x, float y, float z)
{
    // Both parts move together: the visual is what the player sees, while GetPos and HitTest go by
    // the collision shape when there is one.
    if (const boost::intrusive_ptr<Object_Container>& visual = GameObject::GetVisual()) {
        visual->SetPos(x, y, z);
    }
    if (mInfo.collision) {
        mInfo.collision->SetPos(x, y, z);
    }
}

Fw::TRect<int> GameObjectPro::GetRect()
{
    if (mInfo.collision) {
        const Fw::TRect<int>& rect = mInfo.collision->GetRect();
        // A shape's rectangle is used only when its left edge is above 0; otherwise the bounding
        // box answers.
        return rect.mX > 0 ? rect : mInfo.collision->GetBoundingBox();
    }
    if (const boost::intrusive_ptr<Object_Container>& visual = GameObject::GetVisual()) {
        Fw::TRect<int> rect;
        visual->GetRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
        return rect;
    }
    if (mVisual.node || mVisual.rect.mWidth > 0) {
        return mVisual.rect;
    }
    return { mOwnRect[0], mOwnRect[1], mOwnRect[2], mOwnRect[3] };
}

void GameObjectPro::DrawDebug(Graphics& g, const Fw::TPoint<int>& offset, bool onlyEnabled)
{
    if (!Velk::gDeveloperMode.load() || (onlyEnabled && !IsEnabled()) || mCaptured) {
        return;
    }
    const int fillAlpha = mHovered ? 50 : 20;
    if (mInfo.collision) {
        mInfo.collision->DrawDebug(g, offset, Argb(mDebugColour, fillAlpha), Argb(mDebugColour, 170));
        return;
    }
    // A copy, so the offset does not shift the stored placement.
    Fw::TRect<int> rect = GetRect();
    rect.mX += offset.mX;
    rect.mY += offset.mY;
    g.SetColor(Tesk::Color(mDebugColour.r, mDebugColour.g, mDebugColour.b, fillAlpha));
    g.FillRect(rect);
    g.SetColor(Tesk::Color(mDebugColour.r, mDebugColour.g, mDebugColour.b, 170));
    g.DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void GameObjectPro::GetDebugText(std::string& text, Tesk::Color& colour)
{
    // Cleared first, so an empty text tells the caller there is nothing to show; the colour is
    // then left untouched.
    text.clear();
    if (!Velk::gDeveloperMode.load() || !IsEnabled() || mCaptured) {
        return;
    }
    if (IsRight()) {
        text += "[R]";
    }
    if (mLinksPending) {
        text += "[L]";
    }
    if (IsDone()) {
        text += "[D]";
    }
    text += " " + GetName() + " " + GetStateText();
    colour = mDebugColour;
}

void GameObjectPro::MouseEnter(GameObj_SelectionManager& manager)
{
    // Set even for a disabled object, so that one enabled under a resting pointer can glow without
    // a new enter.
    mHovered = true;
    if (!IsEnabled()) {
        return;
    }
    const Selectable* carried = manager.GetSelectedObject();
    // The empty string stands for an empty hand and selects the plain MouseEnter reaction.
    BeginMouseEnter(carried != nullptr ? carried->GetName() : std::string());
}

void GameObjectPro::MouseLeave(GameObj_SelectionManager&, bool quiet)
{
    mHovered = false;
    mGlowReady = false;
    // An enter reaction still waiting for its delay is dropped, and the leave reaction with it,
    // since the object never reacted to the enter. This comes before the enabled test, so a
    // disabled object loses its pending enter too.
    if (CancelPendingMouseEnter()) {
        return;
    }
    if (IsEnabled() && !quiet) {
        RunMouseLeave();
    }
}

void GameObjectPro::OnDeselect()
{
    ExecuteState(*this, mInfo.deselect);
}
