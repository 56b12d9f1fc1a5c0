/*
 * Moves jigsaw pieces, joins them into groups and flies them into place on a skip. Each piece
 * keeps its own list of the others in its group, so a join has to spread through all those lists
 * before the group can move as one or count as complete. A drop goes from OnClick to SnapTest. A
 * skip goes from OnEvent to StartFlight; Update then moves the piece until Arrive, which runs the
 * same SnapTest and launches the next neighbours through ChainStep.
 */
#include "game/GameObjects/JigsawPuzzle_Obj.h"

#include "game/GAME/GameObj_SelectionManager.h"
#include "game/GAME/Level_Board.h"
#include "game/Profile/GameObjectRecord.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/framework/resources/XmlParser.h"

#include <algorithm>
#include <cmath>

namespace {

// Flights end within this many pixels of the target on both axes.
constexpr float kArrivalWindow = 2.0f;

} // namespace

JigsawPuzzle_Obj::~JigsawPuzzle_Obj()
{
    // Subscribed on the loading thread: leave the generator before the members go.
    Tesk::Subscriber<GameEvent_SkipPoint>::UnsubscribeAll();
}

void JigsawPuzzle_Obj::ReplayVisualCommands()
{
    GameObjectPro::ReplayVisualCommands();
    // Applied after the base's replay so that the saved position stands. This mRestored is the
    // piece's own Vector and hides the record of the same name in GameObject.
    if (mRestoredPosition) {
        SetPos(mRestored.x, mRestored.y, mRestored.z);
    }
}

void JigsawPuzzle_Obj::Load(Level_Board* level)
{
    GameObjectPro::Load(level);
    // The setting holds a full name such as level.piece, so ReadGameObjectAttributes must have
    // read the plain name before Load; otherwise the auto-solve piece does not recognise itself.
    if (level != nullptr
        && level->GetSettings().jigsaw.auto_solve_obj_name == level->GetName() + "." + mPlainName) {
        Tesk::Generator<GameEvent_SkipPoint>::Instance().Subscribe(this, 0);
    }
}

void JigsawPuzzle_Obj::ReadGameObjectAttributes(
    const Fw::XMLElement& element, const StringTable* strings, const std::string& directory)
{
    GameObjectPro::ReadGameObjectAttributes(element, strings, directory);
    mPlainName = element.GetAttribute("name");
}

void JigsawPuzzle_Obj::UpdateFade(float dt)
{
    GameObjectPro::UpdateFade(dt);
    if (mCarried || IsDone()) {
        SetNodeColour(Tesk::Color(255, 255, 255, 0));
    }
}

int JigsawPuzzle_Obj::Delta() const
{
    // The level reports a delta below 1; a piece still snaps only when dropped within a pixel.
    return GetLevel() != nullptr ? std::max(GetLevel()->GetSettings().jigsaw.delta, 1) : 1;
}

bool JigsawPuzzle_Obj::IsComplete() const
{
    // The list leaves out the piece itself: in a puzzle of 12, a list of 11 is complete. Without a
    // level the count is 0, and no list has -1 entries, so the answer is false.
    const int pieces = GetLevel() != nullptr ? GetLevel()->GetSettings().jigsaw.pieces : 0;
    return static_cast<int>(mConnected.size()) == pieces - 1;
}

JigsawPuzzle_Obj* JigsawPuzzle_Obj::FindPiece(
    const GameObj_SelectionManager& manager, const std::string& plainName) const
{
    const std::string& own = GameObject::GetName();
    // Without a level, the part of the piece's own full name before the first dot serves as the
    // level name.
    const std::string level = GetLevel() != nullptr ? GetLevel()->GetName() : own.substr(0, own.find('.'));
    return dynamic_cast<JigsawPuzzle_Obj*>(manager.FindByName(level + "." + plainName));
}

bool JigsawPuzzle_Obj::AddNeighbour(JigsawPuzzle_Obj* piece)
{
    // A repeated entry would spoil the count in IsComplete and move a piece twice in MoveGroupBy.
    // The piece itself stands in the lists of those it is joined to, so the spread keeps offering
    // it and it is refused here.
    if (std::find(mConnected.begin(), mConnected.end(), piece) != mConnected.end()
        || (piece == this && !mConnected.empty())) {
        return false;
    }
    mConnected.push_back(piece);
    return true;
}

void JigsawPuzzle_Obj::AddNeighboursOf(JigsawPuzzle_Obj* other)
{
    // Indices, not iterators: the spread appends to these lists while they are walked.
    for (std::size_t i = 0; i < other->mConnected.size(); ++i) {
        // Only a newly added piece spreads further. Each nested call therefore needs a list to
        // have grown, and as lists take no duplicates the recursion ends.
        if (AddNeighbour(other->mConnected[i])) {
            mConnected.back()->GatherConnected();
        }
    }
}

void JigsawPuzzle_Obj::GatherConnected()
{
    // Example: A and B are joined and C snaps to B. C holds B and takes A from B's list; A then
    // gathers in turn and finds C in B's list. In the end each of the three holds the other two.
    for (std::size_t i = 0; i < mConnected.size(); ++i) {
        AddNeighboursOf(mConnected[i]);
    }
}

void JigsawPuzzle_Obj::MoveGroupBy(float dx, float dy)
{
    for (JigsawPuzzle_Obj* piece : mConnected) {
        const Position at = piece->GetPos();
        piece->SetPos(at.x + dx, at.y + dy, at.z);
    }
}

void JigsawPuzzle_Obj::MoveBy(float dx, float dy)
{
    const Position at = GetPos();
    SetPos(at.x + dx, at.y + dy, at.z);
    MoveGroupBy(dx, dy);
}

void JigsawPuzzle_Obj::SnapTest(const GameObj_SelectionManager& manager)
{
    const float delta = static_cast<float>(Delta());
    bool moved = false;
    for (GameObjectInfo::Neighbour& record : mInfo.neighbours) {
        if (record.connected) {
            continue;
        }
        JigsawPuzzle_Obj* neighbour = FindPiece(manager, record.name);
        if (neighbour == nullptr) {
            continue;
        }
        const Position at = GetPos();
        const Position there = neighbour->GetPos();
        // The error is how far this piece is off. At x 100, with record.x 50 and the neighbour at
        // 153, it is 100 + 50 - 153 = -3. With a delta of 5 that is near enough, and subtracting
        // it moves the piece to 103, where 103 + 50 = 153.
        const float ex = at.x + static_cast<float>(record.x) - there.x;
        const float ey = at.y + static_cast<float>(record.y) - there.y;
        if (std::fabs(ex) >= delta || std::fabs(ey) >= delta) {
            continue;
        }
        // The first neighbour outside the group places the piece and its group against it. A
        // neighbour already in the group would move along: nothing to place against, and the move
        // stays for a neighbour outside that a later record may name.
        const bool inGroup = std::find(mConnected.begin(), mConnected.end(), neighbour) != mConnected.end();
        if (!moved && !inGroup) {
            SetPos(at.x - ex, at.y - ey, at.z);
            MoveGroupBy(-ex, -ey);
            moved = true;
        }
        record.connected = true;
        // The joint is flagged on both sides, so the neighbour's own SnapTest skips this pair
        // later.
        for (GameObjectInfo::Neighbour& back : neighbour->mInfo.neighbours) {
            if (back.name == mPlainName) {
                back.connected = true;
            }
        }
        AddNeighbour(neighbour);
        neighbour->AddNeighbour(this);
        GatherConnected();
        neighbour->GatherConnected();
    }
}

bool JigsawPuzzle_Obj::OnClick(GameObj_SelectionManager& manager, int button)
{
    const bool taken = GameObjectPro::OnClick(manager, button);
    if (taken && !IsComplete()) {
        SnapTest(manager);
    }
    if (IsComplete() && GetLevel() != nullptr) {
        GetLevel()->RunJigsawPuzzleDoneReaction();
    }
    return taken;
}

Tesk::SGxNodePtr JigsawPuzzle_Obj::GetNode()
{
    const boost::intrusive_ptr<Object_Container>& visual = GameObject::GetVisual();
    if (!visual) {
        return nullptr;
    }
    float x = 0;
    float y = 0;
    float z = 0;
    visual->GetPos(x, y, z);
    return new Tesk::SGxPosition(visual->GetNode(), -x, -y, 0.0f);
}

void JigsawPuzzle_Obj::StartFlight(const Vector& target)
{
    const Position at = GetPos();
    mFlying = true;
    mTarget = target;
    const float dx = target.x - at.x;
    const float dy = target.y - at.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // From (0, 0) to (30, 40) the length is 50 and the direction (0.6, 0.8). A piece already on
    // its target gets a zero direction instead of a division by zero; Update then finds it inside
    // the arrival window.
    mDirection = length > 0.0f ? Vector { dx / length, dy / length, 0.0f } : Vector { dx, dy, 0.0f };
    // Set at take-off, not on arrival, so that no other arriving piece launches this one again.
    mPlaced = true;
}

void JigsawPuzzle_Obj::OnEvent(GameEvent_SkipPoint& event)
{
    Level_Board* level = GetLevel();
    if (level == nullptr || event.level_name != level->GetName()) {
        return;
    }
    // Unsubscribing only after the level test keeps a skip of another level from using up the
    // single start.
    Tesk::Subscriber<GameEvent_SkipPoint>::UnsubscribeAll();
    const BoardSettings::JigsawMode& mode = level->GetSettings().jigsaw;
    auto* first
        = dynamic_cast<JigsawPuzzle_Obj*>(level->GetSelectionManager().FindByName(mode.auto_solve_obj_name));
    if (first != nullptr && !first->mPlaced) {
        first->StartFlight({ mode.auto_solve_obj_pos[0], mode.auto_solve_obj_pos[1], first->GetPos().z });
    }
}

void JigsawPuzzle_Obj::ChainStep(const GameObj_SelectionManager& manager)
{
    const Position at = GetPos();
    for (const GameObjectInfo::Neighbour& record : mInfo.neighbours) {
        JigsawPuzzle_Obj* neighbour = FindPiece(manager, record.name);
        if (neighbour == nullptr || neighbour->mPlaced) {
            continue;
        }
        float px = 0;
        float py = 0;
        // The neighbour's own record says where this piece lies as seen from it, so the target is
        // this position minus that offset: with this piece at x 200 and back.x -50, the neighbour
        // flies to x 250.
        for (const GameObjectInfo::Neighbour& back : neighbour->mInfo.neighbours) {
            if (back.name == mPlainName) {
                px = static_cast<float>(back.x);
                py = static_cast<float>(back.y);
                break;
            }
        }
        neighbour->StartFlight({ at.x - px, at.y - py, neighbour->GetPos().z });
    }
}

void JigsawPuzzle_Obj::Update(float dt)
{
    GameObjectPro::Update(dt);
    if (!mFlying) {
        return;
    }
    const Position old = GetPos();
    const float speed
        = GetLevel() != nullptr ? static_cast<float>(GetLevel()->GetSettings().jigsaw.speed) : 0.0f;
    if (speed <= 0.0f) {
        // The level reported its speed as wrong; without one the piece would never arrive.
        Arrive({ old.x, old.y, old.z });
        return;
    }
    const Vector reached { old.x + speed * dt * mDirection.x, old.y + speed * dt * mDirection.y, old.z };
    SetPos(reached.x, reached.y, old.z);
    MoveGroupBy(reached.x - old.x, reached.y - old.y);
    // A long step can jump over the window: 600 pixels per second at a dt of 0.1 moves 60 pixels
    // at once. Passing the target along the direction of flight therefore counts as arrival too.
    const bool arrived = (std::fabs(mTarget.x - reached.x) < kArrivalWindow
                             && std::fabs(mTarget.y - reached.y) < kArrivalWindow)
        || (mDirection.x > 0.0f && reached.x > mTarget.x)
        || (mDirection.x < 0.0f && reached.x < mTarget.x)
        // A vertical flight that overshoots the window would otherwise go on for ever.
        || (mDirection.x == 0.0f && (mTarget.y - reached.y) * mDirection.y < 0.0f);
    if (arrived) {
        Arrive(reached);
    }
}

void JigsawPuzzle_Obj::Arrive(const Vector& reached)
{
    mFlying = false;
    SetPos(mTarget.x, mTarget.y, mTarget.z);
    MoveGroupBy(mTarget.x - reached.x, mTarget.y - reached.y);
    Level_Board* level = GetLevel();
    if (level == nullptr) {
        return;
    }
    const GameObj_SelectionManager& manager = level->GetSelectionManager();
    SnapTest(manager);
    if (IsComplete()) {
        level->RunJigsawPuzzleDoneReaction();
    }
    // Members came along with the group, so flights of their own are over. A member not yet
    // visited may be launched by an earlier one's ChainStep; its own turn here stops it again.
    for (JigsawPuzzle_Obj* piece : mConnected) {
        piece->mPlaced = true;
        piece->mFlying = false;
        piece->ChainStep(manager);
    }
    ChainStep(manager);
}

void JigsawPuzzle_Obj::SaveState(GameObjectRecord& record) const
{
    GameObjectPro::SaveState(record);
    // A piece without its picture (a damaged file) has no place of its own: the saved one stays.
    if (GetVisual().node == nullptr && mRestoredPosition) {
        record.CP_x = mRestored.x;
        record.CP_y = mRestored.y;
        record.CP_z = mRestored.z;
    } else {
        const Position at = const_cast<JigsawPuzzle_Obj*>(this)->GetPos();
        record.CP_x = at.x;
        record.CP_y = at.y;
        record.CP_z = at.z;
    }
    record.CP_Save = true;
    for (const GameObjectInfo::Neighbour& neighbour : mInfo.neighbours) {
        NeighbourRecord saved;
        saved.name = neighbour.name;
        saved.point[0] = neighbour.x;
        saved.point[1] = neighbour.y;
        saved.connected = neighbour.connected;
        record.Neighboors.push_back(std::move(saved));
    }
    for (const JigsawPuzzle_Obj* piece : mConnected) {
        record.JigsawPuzzleObjs.push_back(piece->mPlainName);
    }
}

void JigsawPuzzle_Obj::LoadState(const GameObjectRecord& record)
{
    GameObjectPro::LoadState(record);
    mInfo.neighbours.clear();
    for (const NeighbourRecord& saved : record.Neighboors) {
        mInfo.neighbours.push_back({ saved.name, saved.point[0], saved.point[1], saved.connected });
    }
    mConnected.clear();
    if (GetLevel() != nullptr) {
        for (const std::string& name : record.JigsawPuzzleObjs) {
            // The other pieces must be known to the selection manager by now, or the group comes
            // back short.
            if (JigsawPuzzle_Obj* piece = FindPiece(GetLevel()->GetSelectionManager(), name)) {
                mConnected.push_back(piece);
            }
        }
    }
    // Only remembered here; ReplayVisualCommands applies it.
    mRestoredPosition = record.CP_Save;
    mRestored = { record.CP_x, record.CP_y, record.CP_z };
}
