#pragma once

#include "game/GAME/GameEvents.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/particles/ParticleSystemManager.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/core/Color.h"
#include "velk/core/Events.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GameObject;
class CISpyObj;
class DataFileReader;
class Graphics;
class Level_Board;
namespace Fw {
class Font;
struct XMLElement;
} // namespace Fw

// One object of a hidden-object group.
struct ISpyEntry {
    std::string name; // qualified: the level's name, a dot, the object's name
    bool found = false;
    GameObject* object = nullptr; // not owned; bound by Build, null again once forgotten
};

// One line of the list: a text and the objects behind it (three coins are one group).
struct ISpyGroup {
    std::string name; // a key of the location's string table; the name saved in the profile
    std::vector<ISpyEntry> entries; // in file order
    std::string text; // the string-table text of the name
    bool imperative = false; // kept for the content; nothing here depends on it
    std::int32_t priority = 0; // the "Priority" attribute; Build replaces it with the group's score
};

// The flight of one found object towards its row. Idle while timer is -1.
struct ISpyTrack {
    float timer = -1.0f; // seconds since the find
    Tesk::SGxPSysPtr node; // the trail, null when none
    float startX = 0.0f; // screen pixels where the flight starts
    float startY = 0.0f;
};

enum ISpyRowState : std::int32_t {
    RowFadeIn = 0,
    RowShown = 1,
    RowFound = 2,
    RowStriking = 3,
    RowStruck = 4,
    RowFadeOut = 5,
    RowEmpty = 6,
};

// Red, green, blue, alpha on the 0..255 scale.
using ISpyColor = std::array<float, 4>;

// One visible row; its index is its cell.
struct ISpyRow {
    ISpyRow() = default;
    // A row of the group (its priority is not taken), with idle tracks, in state RowFadeIn.
    explicit ISpyRow(const ISpyGroup& fromGroup);

    ISpyGroup group;
    float timer = 0.0f; // seconds in the current state
    ISpyColor color { 255.0f, 242.0f, 226.0f, 255.0f };
    std::vector<ISpyTrack> tracks; // one per entry, same order
    ISpyRowState state = RowFadeIn;
};

// The hidden-object list of a hidden-object level, described by the level's "ISpy.xml": groups of
// the level's objects, a few of them visible at a time in a grid of cells. A visible group is
// struck out once all its objects are found, fades away, and the next waiting group takes its
// cell. The level creates and loads it, the location builds it once at its start, the level saves
// it into the profile, updates it every frame and the in-level screen draws it.
//
// Threads: created and loaded on the location-loading thread; everything else on the main thread.
class CISpyObjList : public Tesk::Subscriber<GameEvent_CISpyObj_isDone> {
public:
    // Grid, colours and font from the application properties "GUI_ISPY_StartPos", "GUI_ISPY_DX",
    // "GUI_ISpyRow", "GUI_ISpyCol", "GUI_ISpyOrdinaryColor" and "GUI_ISpyComplexColor" (their
    // defaults when absent or of another type), the font "FONT_SPY_OBJ_LIST"; subscribes to the
    // found events.
    CISpyObjList();
    // Stops and lets go of the tracks' trails; unsubscribes.
    ~CISpyObjList() override;
    CISpyObjList(const CISpyObjList&) = delete;
    CISpyObjList& operator=(const CISpyObjList&) = delete;

    // Reads levelDirectory + "ISpy.xml" for the level (not owned; it outlives the list). False when
    // the file cannot be opened or read to its end: the list then stays empty, and a list whose
    // file could not be read to its end leaves the saved rows as they are.
    bool Load(Level_Board* level, const std::string& levelDirectory);
    // Orders the groups (higher "Priority" first, equal ones at random), binds their objects,
    // drops finished groups, brings back the rows saved in the profile and fills the free cells.
    void Build();
    // The group names of the rows, in row order, into the level's record of the current profile.
    void Save();
    // The level let go of object: the first entry naming it among the waiting groups, then the
    // first among the rows, is found and forgets it. foundCount stays.
    void ForgetObject(GameObject* object);
    // The colour the row should have: ordinary when every unfound object can be reached now,
    // complex otherwise. With reachable or found -1 both are counted from the row.
    ISpyColor RowColor(int rowIndex, int reachable, int found) const;
    boost::intrusive_ptr<Tesk::particle_system_manager> GetParticleGroup() const { return mParticleGroup; }

    // An object of a row was found: its trail starts and the row is struck out.
    void OnEvent(GameEvent_CISpyObj_isDone& event) override;
    // One frame of dt seconds: trails, colours and the rows' states.
    void Update(float dt);
    // The visible rows in the list's font, struck-out rows with their line.
    void Draw(Graphics& graphics);
    // Stops, respectively lets go on, the trails (the level's widget left or came back).
    void StopTracks();
    void ResumeTracks();

    // The centre of cell i in screen pixels.
    TVector2<float> CellCenter(int i) const;
    // The row's text: the group's text, or for a group of several objects the count still to find
    // and the text of "<group name>_<count>".
    std::string RowText(const ISpyRow& row) const;
    // Bursts over a found object and over a cell's text; null when the definition is missing.
    Tesk::SGxPSysPtr SpawnFoundBurst(CISpyObj& object);
    Tesk::SGxPSysPtr SpawnRowBurst(int cell, const std::string& text);

    boost::intrusive_ptr<Tesk::particle_system_manager> mParticleGroup;
    Level_Board* mLevel = nullptr; // not owned
    Fw::Font* mFont = nullptr; // not owned; null without a resource manager
    StringTable mStrings; // the location's
    std::vector<ISpyGroup> mGroups; // waiting to be shown, the next first
    std::vector<ISpyRow> mRows;
    std::int32_t foundCount = 0;
    std::int32_t totalCount = 0;
    std::string backToLevel; // the BackToLevel element's level, empty when none
    bool mUnreadable
        = false; // the file stopped at a fault, or names objects the level lacks: the saved rows are kept
    Fw::TPoint<int> mStartPos { 130, 683 }; // top left of the grid
    std::int32_t mCellWidth = 280;
    std::int32_t mRowCount = 3;
    std::int32_t mColumnCount = 3;
    Tesk::Color mOrdinaryColor { 255, 242, 226, 255 };
    Tesk::Color mComplexColor { 255, 208, 46, 255 };
    std::string mFontId = "FONT_SPY_OBJ_LIST";

private:
    // One start tag of ISpy.xml; prefix qualifies object names.
    void ReadElement(const DataFileReader& reader, const Fw::XMLElement& element, const std::string& prefix);
    void ReadProperty(const DataFileReader& reader, const Fw::XMLElement& element);
    // The font of id from the application's resource manager; a missing font is reported as a
    // content error of origin and leaves the current font.
    void FetchFont(const std::string& id, const std::string& origin);
    // Row and column counts below 1 become 1, reported as a content error of origin.
    void ClampGrid(const std::string& origin);
    std::int64_t Capacity() const { return std::int64_t { mRowCount } * mColumnCount; }
    // The font's line spacing: its height plus its line spacing offset; 0 without a font.
    int LineHeight() const;
    // Enabled and in no popup or an open one. An object that is not a list entry has no list flag
    // and no popup yet: it counts as reachable.
    static bool IsReachable(const GameObject& object);
    // Shows the waiting group's objects on the list; answers how many of them can be reached.
    static int EnterObjects(ISpyGroup& group);
    // Makes the row at rowIndex (one past the last appends) a fresh row of the group in state,
    // coloured by RowColor with reachable and found.
    void MakeRow(int rowIndex, const ISpyGroup& fromGroup, ISpyRowState state, int reachable, int found);
    // Starts, moves and ends the trails of the row's found objects.
    void UpdateTracks(int rowIndex, float dt);
    // Advances the row's timer by dt and moves it on through its states.
    void UpdateState(int rowIndex, bool allFound, float dt);
    void SetTracksStopped(bool stopped);
    // The particle definition of id; a missing one is reported in developer mode.
    const Tesk::particle_system_definition* FindDefinition(const std::string& id) const;
};

// current moved towards target by at most 255 × dt, never past it.
float ApproachValue(float current, float target, float dt);
