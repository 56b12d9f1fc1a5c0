/*
 * Runs the list of hidden-object groups to find in a level. Groups wait in mGroups and move to
 * mRows when shown; their entries point at objects the level owns. Build does the whole start in a
 * fixed order: sort, bind to the level's objects, drop finished groups, restore the saved rows,
 * fill the free cells. Save writes back only the row names, because what has been found is worked
 * out again from the objects at the next Build. Both need mLevel and do nothing without it.
 */
#include "game/InLevel/CISpyObjList.h"

#include "game/App/GameApp.h"
#include "game/GAME/ContainerPopup.h"
#include "game/GAME/Level_Board.h"
#include "game/GameObjects/CISpyObj.h"
#include "game/Misc/GameHelpers.h"
#include "game/Profile/GameObjectRecord.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/EngineRandom.h"
#include "velk/core/Debug.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/resources/ResourceManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace {

void EnterList(GameObject* object)
{
    if (auto* spy = dynamic_cast<CISpyObj*>(object)) {
        spy->EnterList();
    }
}

void Note(const std::string& text)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << text << '\n';
}

// Whether the level's saved record holds the object as removed.
bool WasRemoved(const std::vector<GameObjectRecord>& saved, const std::string& name)
{
    // A record of the same name that is not marked Deleted does not count.
    return std::any_of(saved.begin(), saved.end(),
        [&name](const GameObjectRecord& record) { return record.Deleted && record.Name == name; });
}

} // namespace

// Decides whether the player can get at an object now: one that is not a CISpyObj always counts, a
// CISpyObj must be enabled and, if it lies in a container, that container must be open. RowColor
// rests on this count.
bool CISpyObjList::IsReachable(const GameObject& object)
{
    const auto* spy = dynamic_cast<const CISpyObj*>(&object);
    return spy == nullptr
        || (spy->IsEnabled() && (spy->GetContainer() == nullptr || spy->GetContainer()->IsOpen()));
}

ISpyRow::ISpyRow(const ISpyGroup& fromGroup)
    : group(fromGroup)
    , tracks(fromGroup.entries.size())
{
    // After Build the field holds the group's sort score, which has no use once the group is a
    // row.
    group.priority = 0;
}

CISpyObjList::CISpyObjList()
    : mParticleGroup(new Tesk::particle_system_manager)
{
    if (const Velk::AppProps* props = GetAppProps()) {
        // Each member's present value is passed as the fallback, so a property that is not set
        // leaves the default.
        mStartPos = props->Get<Fw::TPoint<int>>("GUI_ISPY_StartPos", mStartPos);
        mCellWidth = props->Get<int>("GUI_ISPY_DX", mCellWidth);
        mRowCount = props->Get<int>("GUI_ISpyRow", mRowCount);
        mColumnCount = props->Get<int>("GUI_ISpyCol", mColumnCount);
    }
    GetPropColor("GUI_ISpyOrdinaryColor", mOrdinaryColor, Tesk::Color(255, 242, 226, 255));
    GetPropColor("GUI_ISpyComplexColor", mComplexColor, Tesk::Color(255, 208, 46, 255));
    // Runs after both counts are read, so that a zero or negative property does not reach the
    // grid.
    ClampGrid("the application properties");
    Tesk::Generator<GameEvent_CISpyObj_isDone>::Instance().Subscribe(this, 0);
    FetchFont(mFontId, "the application's resources");
}

CISpyObjList::~CISpyObjList()
{
    // Built on the loading thread, possibly destroyed on another: unsubscribe before the members go.
    UnsubscribeAll();
    SetTracksStopped(true);
}

void CISpyObjList::FetchFont(const std::string& id, const std::string& origin)
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    if (resources == nullptr) {
        return;
    }
    try {
        // When this throws, mFont keeps its former value, possibly null; LineHeight allows for
        // that.
        mFont = resources->GetFontOrThrow(id);
    } catch (const Fw::ResourceManagerException& error) {
        GameApp::ReportError(origin + ": the hidden-object list's font: " + error.mText, false);
    }
}

void CISpyObjList::ClampGrid(const std::string& origin)
{
    // A count of -2 is reported and becomes 1; there is no upper limit.
    const auto clamp = [&origin](std::int32_t& count, const char* key) {
        if (count < 1) {
            GameApp::ReportError(origin + ": " + key + " is " + std::to_string(count)
                    + "; the hidden-object list needs at least 1 and uses 1",
                false);
            count = 1;
        }
    };
    clamp(mRowCount, "GUI_ISpyRow");
    clamp(mColumnCount, "GUI_ISpyCol");
}

// Tells the group's objects that they are now listed and returns how many can be reached. Each
// object is asked after it has been entered, so a change made by entering it is counted. Entries
// without an object are skipped.
int CISpyObjList::EnterObjects(ISpyGroup& group)
{
    int reachable = 0;
    for (ISpyEntry& entry : group.entries) {
        if (entry.object != nullptr) {
            EnterList(entry.object);
            reachable += IsReachable(*entry.object) ? 1 : 0;
        }
    }
    return reachable;
}

// Appends a row when rowIndex equals the number of rows and replaces one when it is smaller; a
// larger index is not allowed. The group is copied, so the caller may erase its own afterwards.
void CISpyObjList::MakeRow(
    int rowIndex, const ISpyGroup& fromGroup, ISpyRowState state, int reachable, int found)
{
    if (rowIndex == static_cast<int>(mRows.size())) {
        mRows.emplace_back(fromGroup);
    } else {
        mRows[rowIndex] = ISpyRow(fromGroup);
    }
    mRows[rowIndex].state = state;
    // RowColor reads the group through mRows, so the row must be in place first.
    mRows[rowIndex].color = RowColor(rowIndex, reachable, found);
}

void CISpyObjList::Build()
{
    if (mLevel == nullptr) {
        return;
    }
    // Score: a higher Priority always comes first, equal ones in a random order. Scores are
    // compared in 64 bits, so that large priorities times many groups cannot overflow.
    const auto n = static_cast<std::int64_t>(mGroups.size());
    std::vector<std::int64_t> scores(mGroups.size());
    for (std::size_t i = 0; i < mGroups.size(); ++i) {
        // The random part stays below n, so it cannot outweigh one step of priority. With three
        // groups of priorities 2, 1 and 1 the scores fall in 6 to 8, 3 to 5 and 3 to 5. Without
        // groups the loop does not run and no empty range is asked for.
        scores[i] = mGroups[i].priority * n + RandomInt(0, static_cast<int>(n - 1));
    }
    std::vector<std::size_t> order(mGroups.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    // Indices are sorted instead of groups, so scores still match the old positions when the
    // groups are moved below. Equal scores keep their former order.
    std::stable_sort(
        order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
    std::vector<ISpyGroup> sorted;
    sorted.reserve(mGroups.size());
    for (std::size_t i : order) {
        sorted.push_back(std::move(mGroups[i]));
        // The order is already settled, so limiting the stored score to 32 bits cannot change it.
        sorted.back().priority = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            scores[i], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
    mGroups = std::move(sorted);

    // Bind and prune: objects the level lacks or that are done count as found from the start. An
    // object found on an earlier visit is gone from the level and its saved record says so: only
    // names the level never had are noted, all in one line.
    const std::vector<GameObjectRecord>& records
        = GetCurrentProfile()
              .Progress.GetLevelRecord(mLevel->GetSettings().locationName, mLevel->GetName())
              .GameObjects;
    std::string unknown;
    for (auto group = mGroups.begin(); group != mGroups.end();) {
        // A group without entries keeps this true and is dropped like a finished one.
        bool allFound = true;
        for (ISpyEntry& entry : group->entries) {
            const auto object = mLevel->FindGameObject(entry.name);
            entry.object = object != mLevel->GetObjects().end() ? object->get() : nullptr;
            if (entry.object == nullptr && !WasRemoved(records, entry.name)) {
                unknown
                    += (unknown.empty() ? "\"" : ", \"") + entry.name + "\" (group \"" + group->name + "\")";
            }
            // An object that is done keeps its pointer here, so a set pointer does not mean that
            // the entry is still to be found.
            if (entry.object == nullptr || entry.object->IsDone()) {
                entry.found = true;
                ++foundCount;
            } else {
                allFound = false;
            }
        }
        // erase returns the group after the removed one, so the iterator moves on only when
        // nothing was erased.
        group = allFound ? mGroups.erase(group) : group + 1;
    }
    if (!unknown.empty()) {
        Note(mLevel->GetSettings().directory
            + "ISpy.xml names objects the level does not have, which count as found: " + unknown);
        // The level's objects are damaged or the list names wrong ones: the rows saved before
        // are kept for the day the two agree again.
        mUnreadable = true;
    }

    // Restore the rows the level showed when it was saved, in the saved order. An empty saved name
    // stands for an empty cell and brings back no group.
    const std::vector<std::string> saved
        = GetCurrentProfile()
              .Progress.GetLevelRecord(mLevel->GetSettings().locationName, mLevel->GetName())
              .SpyList;
    // Rows close up: the saved names "A", "" and "B" give A in row 0 and B in row 1. A name that
    // matches no waiting group, such as one finished since, is skipped too.
    for (const std::string& name : saved) {
        const auto group = std::find_if(mGroups.begin(), mGroups.end(),
            [&name](const ISpyGroup& waiting) { return !name.empty() && waiting.name == name; });
        if (group == mGroups.end()) {
            continue;
        }
        int reachable = 0;
        int found = 0;
        for (ISpyEntry& entry : group->entries) {
            if (entry.object != nullptr && !entry.object->IsDone()) {
                EnterList(entry.object);
                reachable += IsReachable(*entry.object) ? 1 : 0;
            } else {
                // Binding has already added such entries to foundCount; raising it here would
                // count them twice.
                entry.found = true;
                ++found;
            }
        }
        if (found != static_cast<int>(group->entries.size())) {
            MakeRow(static_cast<int>(mRows.size()), *group, RowShown, reachable, found);
        }
        // Erased only after MakeRow has copied it. Having left the waiting groups, it cannot be
        // shown again by the filling below.
        mGroups.erase(group);
    }

    // Fill the free cells from the waiting groups.
    while (!mGroups.empty() && static_cast<std::int64_t>(mRows.size()) < Capacity()) {
        const int reachable = EnterObjects(mGroups.front());
        MakeRow(static_cast<int>(mRows.size()), mGroups.front(), RowShown, reachable, 0);
        // Taking from the front keeps the score order: the highest waiting group is shown first.
        mGroups.erase(mGroups.begin());
    }
}

void CISpyObjList::Save()
{
    // Returning before the clear leaves the names saved earlier as they are.
    if (mLevel == nullptr || mUnreadable) {
        return;
    }
    LevelRecord& record = GetCurrentProfileForWrite().Progress.GetLevelRecord(
        mLevel->GetSettings().locationName, mLevel->GetName());
    record.SpyList.clear();
    for (const ISpyRow& row : mRows) {
        record.SpyList.push_back(row.group.name);
    }
}

// Cuts the list's tie to an object: the entry then counts as found and holds no pointer that could
// outlive it. Waiting groups and shown rows are searched separately, each up to its first match.
void CISpyObjList::ForgetObject(GameObject* object)
{
    const auto forgetFirst = [object](std::vector<ISpyEntry>& entries) {
        for (ISpyEntry& entry : entries) {
            if (entry.object == object) {
                entry.found = true;
                entry.object = nullptr;
                return true;
            }
        }
        return false;
    };
    for (ISpyGroup& group : mGroups) {
        if (forgetFirst(group.entries)) {
            break;
        }
    }
    for (ISpyRow& row : mRows) {
        if (forgetFirst(row.group.entries)) {
            break;
        }
    }
}

ISpyColor CISpyObjList::RowColor(int rowIndex, int reachable, int found) const
{
    const auto colorOf = [](const Tesk::Color& c) {
        // The channels keep their 0 to 255 scale; only the type changes.
        return ISpyColor { static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
            static_cast<float>(c.a) };
    };
    if (rowIndex < 0 || rowIndex >= static_cast<int>(mRows.size())) {
        return colorOf(mOrdinaryColor);
    }
    const std::vector<ISpyEntry>& entries = mRows[rowIndex].group.entries;
    // A -1 for either count makes both be taken afresh from the entries, so a caller without
    // numbers can still ask.
    if (reachable == -1 || found == -1) {
        reachable = 0;
        found = 0;
        for (const ISpyEntry& entry : entries) {
            // An entry without a name has nothing to find; counting it as found keeps it from
            // changing the colour.
            if (entry.name.empty() || entry.found) {
                ++found;
            } else if (entry.object != nullptr && IsReachable(*entry.object)) {
                ++reachable;
            }
        }
    }
    // Ordinary means that what is left can be reached now. Of four entries with one found, three
    // reachable give the ordinary colour and two the complex one.
    return colorOf(reachable == static_cast<int>(entries.size()) - found ? mOrdinaryColor : mComplexColor);
}

int CISpyObjList::LineHeight() const
{
    return mFont != nullptr ? mFont->mHeight + mFont->mLineSpacing : 0;
}
