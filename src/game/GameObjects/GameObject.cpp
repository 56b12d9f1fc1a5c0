/*
 * Drives an object from loading to done: Load guarantees a state, SetVisual attaches the picture,
 * PreStart enters the first state, and Update then counts down whatever was delayed. Orders arrive
 * as events, are filtered by name, done flag and sender, and end in ApplyStateChange or
 * BecomeDone. Reactions are dispatched synchronously and may call back into the same object, so
 * flags are set before actions run. Particle commands issued before the visual is ready wait in a
 * queue that ReplayVisualCommands empties.
 */
#include "game/GameObjects/GameObject.h"

#include "velk/_tesk/properties/AppProps.h"

namespace {

constexpr const char kActiveLevelPrefix[] = "_ACTIVE_LEVEL_.";

// The qualified type names whose objects are done once clicked.
constexpr int kFreeObj = 2;
constexpr int kSpyObj = 3;

bool IsRuvo()
{
    const Velk::AppProps* props = GetAppProps();
    return props != nullptr && props->Get<bool>("Ruvo", false);
}

// Absent application properties count as a normal load, so PreStart still replays the particle
// commands.
bool LoadsNormally()
{
    const Velk::AppProps* props = GetAppProps();
    return props == nullptr || props->Get<std::string>("LocationLoadType", "Normal") == "Normal";
}

} // namespace

GameObject::GameObject()
    : mRoot(new Tesk::SGxVecGroup)
{
    Tesk::Generator<GameEvent_ChangeState>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_setDone>::Instance().Subscribe(this, 0);
    Tesk::Generator<GameEvent_GenVirtEvent>::Instance().Subscribe(this, 0);
}

GameObject::~GameObject()
{
    // The object may die on another thread than the one dispatching: leave every generator
    // before the members go.
    Tesk::Subscriber<GameEvent_InActiveLevel>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_ChangeState>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_setDone>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_setRight>::UnsubscribeAll();
    Tesk::Subscriber<Game_Update>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_GenVirtEvent>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_OnPhoto>::UnsubscribeAll();
    mSounds->Clear();
    if (mSceneGroup) {
        mSceneGroup->RemoveChild(mRoot.get());
    }
}

void GameObject::ReplayVisualCommands()
{
    // From here on HandVisualCommand bypasses the queue, which is therefore needed just once.
    mVisualReady = true;
    for (const PSysCommand& command : mVisualCommands) {
        if (mVisual) {
            mVisual->SetParticlesPlaying(command.play, command.set);
        }
    }
    mVisualCommands.clear();
}

void GameObject::HandVisualCommand(const PSysCommand& command)
{
    if (!mVisualReady) {
        mVisualCommands.push_back(command);
    } else if (mVisual) {
        mVisual->SetParticlesPlaying(command.play, command.set);
    }
}

void GameObject::Load(Level_Board* level)
{
    mLevel = level;
    if (mKind == kFreeObj || mKind == kSpyObj) {
        GameEvent_setDone done(mInfo.name, 0.0f);
        // Naming the object as its own sender gets the order past Accepts even in a state that
        // takes nothing from others.
        done.generator_name = mInfo.name;
        mInfo.mouseClick.mSetDones.push_back(done);
    }
    if (mKind == kSpyObj) {
        if (IsRuvo()) {
            mOwnParticle = true;
        }
        mInfo.visibility.cursor_id = -1;
    }
    // SetStateIndex ignores indexes outside the list, so without this entry PreStart could not
    // enter state 0.
    if (mInfo.states.empty()) {
        mInfo.states.emplace_back(new GameObjectState(mInfo.stateTemplate));
    }
    LoadAnimas();
}

void GameObject::Update(float dt)
{
    StepPendingMouseEnter(dt);
    mSounds->Update(dt);
    // The delay starts once the last link has left the list. With 0.10 s and frames of 0.06 s, two
    // updates bring it to 0.04 and -0.02, and the third wakes the object.
    if (mLinksPending && mInfo.links.list.empty()) {
        if (mInfo.links.delay > 0.0f) {
            mInfo.links.delay -= dt;
        } else {
            // Cleared before state 0 is entered, because virtual pointer events sent back by that
            // state's actions are ignored while links are pending.
            mLinksPending = false;
            SetStateIndex(0);
        }
    }
    mDelayedAnimations.Update(dt, [this](AnimationAction& action) { RunAnimationAction(action); });
    mQueuedStateChanges.Update(dt, [this](GameEvent_ChangeState& change) { ApplyStateChange(change); });
    if (mDone || mPendingDone.obj_name.empty()) {
        return;
    }
    mPendingDone.delay -= dt;
    if (mPendingDone.delay <= 0.0f) {
        BecomeDone();
    }
}

std::string GameObject::GetStateText() const
{
    if (mDone) {
        return "Done";
    }
    // Only an object that was never loaded has no state.
    const std::string name = mState < static_cast<int>(mInfo.states.size()) ? mInfo.states[mState]->name : "";
    return "[" + std::to_string(mState + 1) + "]" + name;
}

bool GameObject::CanBeRemoved() const
{
    return !IsVisible() && mDone && !mSounds->HasLooped();
}

bool GameObject::IsSilent() const
{
    return !mSounds->IsAnyPlaying() && !mSounds->HasPending();
}

void GameObject::ApplyCurrentState()
{
    GameObjectState& state = *mInfo.states[mState];
    // The flags go first: an action may send an order back here, and CanReceive must already judge
    // it by the new state.
    mIncoming = state.incoming;
    SetRight(state.right);
    mEnableToHint = state.enable_to_hint;
    HandVisualCommand({ state.mPSysPlay, state.mPSysGiven });
    if (mInfo.first_state_execute) {
        ExecuteState(*this, state);
    } else {
        // Skips the actions for one application only; setting the flag makes later state entries
        // run them.
        mInfo.first_state_execute = true;
    }
}

void GameObject::ApplyDoneState()
{
    mIncoming = false;
    SetRight(true);
    HandVisualCommand({ mInfo.done.mPSysPlay, mInfo.done.mPSysGiven });
    ExecuteState(*this, mInfo.done);
    // Comes after the Done actions, so the level hears of the removal once they have been sent.
    if (!IsVisible()) {
        Send(GameEvent_Destroy { mInfo.name, true });
    }
}

void GameObject::ApplyLinksState()
{
    mIncoming = false;
    SetRight(mInfo.links.state.right);
}

void GameObject::BecomeDone()
{
    if (mDone) {
        return;
    }
    // Set before anything else so that a Done action leading back here returns at once. Frame
    // updates stay subscribed, which lets sounds and delayed animations run on after the object is
    // done.
    mDone = true;
    Tesk::Subscriber<GameEvent_setDone>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_GenVirtEvent>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_setRight>::UnsubscribeAll();
    Tesk::Subscriber<GameEvent_ChangeState>::UnsubscribeAll();
    ApplyDoneState();
}

void GameObject::OnEndLoading(GameObjectList&) { }

void GameObject::ReadVisibility()
{
    if (mDone) {
        mVisible = mInfo.done.visible;
    } else if (mState < static_cast<int>(mInfo.states.size())) {
        mVisible = mInfo.states[mState]->visible;
    }
}

void GameObject::AttachToGroup(const Tesk::SGxVecGroupPtr& group)
{
    mSceneGroup = group;
    mSceneGroup->AddChild(mRoot);
}

void GameObject::SetVisual(const boost::intrusive_ptr<Object_Container>& container)
{
    mVisual = container;
    if (!mVisual) {
        return;
    }
    if (!mVisual->parented) {
        mColourNode = new Tesk::SGxColor(mVisual->GetNode(), Tesk::Color::White);
        mRoot->AddChild(mColourNode);
    }
    // A negative x marks a collision position that was not given, so the visual's own position is
    // used.
    if (mInfo.collision && mInfo.collision->GetPosX() < 0.0f) {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        mVisual->GetPos(x, y, z);
        mInfo.collision->SetPos(x, y, z);
    }
    const int cels = mVisual->GetCelCount();
    // A negative cel count skips the fitting test, whereas 0 still runs it. Misfits are dropped
    // before the loop below, so they are never bound.
    if (cels >= 0) {
        LeaveOutMisfitAnimas(cels);
    }
    for (const GameAnimaPtr& anima : mAnimas) {
        if (anima->container) {
            mVisual->BindAnimations(anima->container);
        }
    }
}

void GameObject::SetNodeColour(const Tesk::Color& colour)
{
    if (mColourNode) {
        mColourNode->color = colour;
    }
}

// The state is entered first, so its particle command is queued and then replayed in the same
// call. With another load type the queue is kept until ReplayVisualCommands is called separately.
void GameObject::PreStart()
{
    if (mLinksPending) {
        ApplyLinksState();
    } else {
        SetStateIndex(0);
    }
    if (LoadsNormally()) {
        ReplayVisualCommands();
    }
}

void GameObject::SetStateIndex(int index)
{
    if (mDone || index < 0 || index >= static_cast<int>(mInfo.states.size())) {
        return;
    }
    mState = index;
    ApplyCurrentState();
}

void GameObject::SetStateByName(const std::string& name)
{
    if (mDone) {
        return;
    }
    // By index: entering a state may send orders that come back to this object.
    for (std::size_t i = 0; i < mInfo.states.size() && !mDone; ++i) {
        if (mInfo.states[i]->name == name) {
            mState = static_cast<int>(i);
            ApplyCurrentState();
        }
    }
}

void GameObject::ApplyStateChange(const GameEvent_ChangeState& event)
{
    if (!event.state_name.empty()) {
        SetStateByName(event.state_name);
        return;
    }
    const int count = static_cast<int>(mInfo.states.size());
    if (count == 0) {
        return;
    }
    // |offset| single steps with wrap-around come to one step of offset modulo the count.
    int index = (mState + event.offset % count) % count;
    if (index < 0) {
        index += count;
    }
    SetStateIndex(index);
}

void GameObject::SetRight(bool right)
{
    // Stored before the announcement, so a receiver asking IsRight during it sees the new value.
    // The flag is then read back from the event, which receivers get by non-const reference and
    // may alter.
    mRight = right;
    GameEvent_setRight event { mInfo.name, right };
    Tesk::Generator<GameEvent_setRight>::Emit(event);
    mRight = event.right;
}

bool GameObject::CanReceive() const
{
    return mIncoming && !mDone && !(mIncomingOnlyInLevel && !mLevelActive);
}

bool GameObject::NameMatches(const std::string& name) const
{
    if (name == mInfo.name) {
        return true;
    }
    // sizeof counts the terminating zero, hence the minus one. Comparing sizes first means both
    // parts must fill the whole name, and no joined string has to be built.
    constexpr std::size_t prefixLength = sizeof(kActiveLevelPrefix) - 1;
    return mLevelActive && name.size() == prefixLength + mInfo.name.size()
        && name.compare(0, prefixLength, kActiveLevelPrefix) == 0
        && name.compare(prefixLength, std::string::npos, mInfo.name) == 0;
}

bool GameObject::Accepts(const std::string& sender) const
{
    return CanReceive() || sender == mInfo.name;
}

void GameObject::OnChangeState(const GameEvent_ChangeState& event)
{
    if (!NameMatches(event.obj_name) || mDone || !Accepts(event.generator_name)) {
        return;
    }
    mQueuedStateChanges.Receive(event, [this](GameEvent_ChangeState& change) { ApplyStateChange(change); });
}

// Unlike a state change, a done order must use the full name; the active-level prefix is not
// recognised. While one order waits, later ones are dropped, even one without delay: an order due
// in 5 s is not hastened by a second with delay 0.
void GameObject::OnSetDone(const GameEvent_setDone& event)
{
    if (event.obj_name != mInfo.name || mDone || !Accepts(event.generator_name)
        || mPendingDone.obj_name == mInfo.name) {
        return;
    }
    if (event.delay <= 0.0f) {
        BecomeDone();
    } else {
        mPendingDone = event;
    }
}

// The incoming flag and the sender are not consulted, so a virtual click works in states that
// refuse other orders.
void GameObject::OnGenVirtEvent(const GameEvent_GenVirtEvent& event)
{
    if (mDone || mLinksPending || event.obj_name != mInfo.name) {
        return;
    }
    switch (event.kind) {
    case GameEvent_GenVirtEvent::click:
        ExecuteState(*this, mInfo.mouseClick);
        break;
    case GameEvent_GenVirtEvent::enter:
        ExecuteState(*this, mInfo.mouseEnter);
        break;
    case GameEvent_GenVirtEvent::leave:
        ExecuteState(*this, mInfo.mouseLeave);
        break;
    default:
        break;
    }
}

void GameObject::OnEvent(GameEvent_InActiveLevel& event)
{
    mLevelActive = event.active;
}

void GameObject::OnEvent(GameEvent_ChangeState& event)
{
    OnChangeState(event);
}

void GameObject::OnEvent(GameEvent_setDone& event)
{
    OnSetDone(event);
}

void GameObject::OnEvent(Game_Update& event)
{
    Update(event.dt);
}

void GameObject::OnEvent(GameEvent_GenVirtEvent& event)
{
    OnGenVirtEvent(event);
}

void GameObject::OnEvent(GameEvent_OnPhoto& event)
{
    if (!mSceneGroup) {
        return;
    }
    // The root is detached before the photo and put back afterwards; the group pointer itself is
    // kept so that it can return.
    if (event.after) {
        mSceneGroup->AddChild(mRoot);
    } else {
        mSceneGroup->RemoveChild(mRoot.get());
    }
}
