/*
 * Runs the on-screen life of the hidden-object rows: it reacts to finds, animates rows and trails
 * each frame, and draws them. OnEvent starts a flight and puts the row in RowFound; Update then
 * refreshes the found flags, moves the trails, eases the colour and steps the row's state, in that
 * order. A row with objects left returns to RowShown, while a finished one fades, stands empty and
 * takes the next group from mGroups. Draw works from the same row state and timer. A row's tracks
 * and entries pair up by index, so both vectors must stay equally long.
 */
#include "game/InLevel/CISpyObjList.h"

#include "game/App/GameErrors.h"
#include "game/App/ScreenNotes.h"
#include "game/GAME/ContainerPopup.h"
#include "game/GameObjects/CISpyObj.h"
#include "velk/_tesk/particles/PSystemResourceSource.h"
#include "velk/core/DeveloperMode.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"

#include <algorithm>

namespace {

// Seconds of each timed state.
constexpr float kFadeInTime = 1.0f;
// The found, striking and struck times add up to 2 s, matching kCountedTime, so the row's count
// drops at about the moment its strike line goes. Change them together.
constexpr float kFoundTime = 0.5f;
constexpr float kStrikeTime = 0.5f;
constexpr float kStruckTime = 1.0f;
constexpr float kFadeOutTime = 0.8f;
constexpr float kEmptyTime = 0.2f;
// A trail flies for half a second; a found object leaves the row's count 2 s after its find.
constexpr float kTrailTime = 0.5f;
constexpr float kCountedTime = 2.0f;
// The depth and velocity every particle system of the list is made with.
constexpr float kParticleDepth = -200.0f;
constexpr int kObjectKindSpy = 3;

// Where a found object sits on the screen: its position, moved by its popup's corner.
TVector2<float> ScreenPosition(CISpyObj& object)
{
    const Selectable::Position pos = object.GetPos();
    TVector2<float> at { pos.x, pos.y };
    if (const Container* container = object.GetContainer()) {
        at.x += static_cast<float>(container->GetContentRect().mX);
        at.y += static_cast<float>(container->GetContentRect().mY);
    }
    return at;
}

// Only the two fades vary the alpha: 0.25 s into the fade-in gives 63, 0.2 s into the fade-out
// gives 191. The clamp keeps a timer that overshoots its state within 0..255.
int TextAlpha(const ISpyRow& row)
{
    switch (row.state) {
    case RowFadeIn:
        return static_cast<int>(std::clamp(row.timer / kFadeInTime, 0.0f, 1.0f) * 255.0f);
    case RowFadeOut:
        return static_cast<int>(std::clamp(1.0f - row.timer / kFadeOutTime, 0.0f, 1.0f) * 255.0f);
    default:
        return 255;
    }
}

} // namespace

// The smaller of gap and step is taken, so the value lands on the target instead of swinging round
// it. From 242 to 208 with dt 0.1 the step is 25.5: 216.5, then 208.
float ApproachValue(float current, float target, float dt)
{
    const float step = 255.0f * dt;
    if (target >= current) {
        return current + std::min(target - current, step);
    }
    return current - std::min(current - target, step);
}

// Cells fill left to right, then down. With 3 columns of 280 pixels, a start of (130, 683) and a
// line of 24, cell 4 is column 1 of row 1: x = 280 + 140 + 130 = 550, y = 24 + 683 + 12 = 719.
// mColumnCount must not be 0.
TVector2<float> CISpyObjList::CellCenter(int i) const
{
    const int line = LineHeight();
    const int x = (i % mColumnCount) * mCellWidth + mCellWidth / 2 + mStartPos.mX;
    const int y = (i / mColumnCount) * line + mStartPos.mY + line / 2;
    return { static_cast<float>(x), static_cast<float>(y) };
}

std::string CISpyObjList::RowText(const ISpyRow& row) const
{
    const std::vector<ISpyEntry>& entries = row.group.entries;
    if (entries.size() < 2) {
        return row.group.text;
    }
    // A find leaves the count only once its track timer passes 2 s; a found entry whose track is
    // idle (-1) is out at once. Three coins with one just found still read as 3, then as 2.
    int gone = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const float timer = k < row.tracks.size() ? row.tracks[k].timer : -1.0f;
        gone += entries[k].found && (timer == -1.0f || timer > kCountedTime) ? 1 : 0;
    }
    // The floor of 1 matters while a finished row fades: with all its objects gone it still asks
    // for the "_1" text instead of "_0".
    const int n = std::max(1, static_cast<int>(entries.size()) - gone);
    const std::string key = StrFormat("%s_%d", row.group.name.c_str(), n);
    return StrFormat("%d %s", n, mStrings.Get(key).c_str());
}

const Tesk::particle_system_definition* CISpyObjList::FindDefinition(const std::string& id) const
{
    PSystemResourceSource* source = GetPSystemResourceSource();
    const Tesk::particle_system_definition* definition
        = source != nullptr ? source->GetParticleSystem(id) : nullptr;
    if (definition == nullptr && Velk::gDeveloperMode.load()) {
        GameErrors::ReportError("Can't find ParticleSystem  " + id, false);
    }
    return definition;
}

Tesk::SGxPSysPtr CISpyObjList::SpawnFoundBurst(CISpyObj& object)
{
    const Tesk::particle_system_definition* definition = FindDefinition("PS_ISPY");
    if (definition == nullptr) {
        return nullptr;
    }
    // A copy: the shared definition keeps its emitter size for every other user.
    Tesk::particle_system_definition sized(*definition);
    const Fw::TRect<int> rect = object.GetRect();
    if (sized.emitter.shape) {
        sized.emitter.shape->SetSize({ static_cast<float>(rect.mWidth), static_cast<float>(rect.mHeight) });
    }
    return mParticleGroup->CreateSystem(&sized, ScreenPosition(object), kParticleDepth, { 0.0f, 0.0f });
}

Tesk::SGxPSysPtr CISpyObjList::SpawnRowBurst(int cell, const std::string& text)
{
    const Tesk::particle_system_definition* definition = FindDefinition("PS_NEW_TASK");
    if (definition == nullptr) {
        return nullptr;
    }
    Tesk::particle_system_definition sized(*definition);
    const int width
        = mFont != nullptr ? mFont->StringWidth(text.c_str(), static_cast<int>(text.size()), 0) : 0;
    if (sized.emitter.shape) {
        sized.emitter.shape->SetSize({ static_cast<float>(width), static_cast<float>(LineHeight()) });
    }
    return mParticleGroup->CreateSystem(&sized, CellCenter(cell), kParticleDepth, { 0.0f, 0.0f });
}

void CISpyObjList::OnEvent(GameEvent_CISpyObj_isDone& event)
{
    for (ISpyRow& row : mRows) {
        for (std::size_t k = 0; k < row.group.entries.size(); ++k) {
            ISpyEntry& entry = row.group.entries[k];
            // Emptied cells hold nameless entries; the check keeps an event with an empty name
            // from matching one.
            if (entry.name.empty() || entry.name != event.obj_name) {
                continue;
            }
            auto* spy = entry.object != nullptr && entry.object->mKind == kObjectKindSpy
                ? dynamic_cast<CISpyObj*>(entry.object)
                : nullptr;
            if (spy != nullptr) {
                const TVector2<float> start = ScreenPosition(*spy);
                // Timer 0 starts the flight in UpdateTracks. The start point is fixed here, so the
                // trail's path does not depend on where the object is afterwards.
                row.tracks[k].startX = start.x;
                row.tracks[k].startY = start.y;
                row.tracks[k].timer = 0.0f;
                SpawnFoundBurst(*spy);
                row.state = RowFound;
                row.timer = 0.0f;
            }
            // An object announced twice (done again) strikes its row again but is counted once.
            if (!entry.found) {
                entry.found = true;
                ++foundCount;
                NoteScreen("Find \"" + entry.name + "\" taken");
            }
            return;
        }
    }
}

void CISpyObjList::Update(float dt)
{
    for (int i = 0; i < static_cast<int>(mRows.size()); ++i) {
        ISpyRow& row = mRows[i];
        int found = 0;
        int reachable = 0;
        for (ISpyEntry& entry : row.group.entries) {
            // An entry that has lost its object, or whose object is already done, counts as found
            // even if no event came for it; otherwise its row could not finish.
            if (entry.object == nullptr || entry.found || entry.object->IsDone()) {
                entry.found = true;
                ++found;
            } else if (IsReachable(*entry.object)) {
                ++reachable;
            }
        }
        // The trails go first because UpdateState may replace the whole row, tracks included, and
        // may build a text whose count depends on the track timers just advanced.
        UpdateTracks(i, dt);
        const ISpyColor target = RowColor(i, reachable, found);
        if (row.color != target) {
            for (int c = 0; c < 3; ++c) {
                row.color[c] = ApproachValue(row.color[c], target[c], dt);
            }
            row.color[3] = 255.0f; // the drawing sets the alpha of its state
        }
        UpdateState(i, found == static_cast<int>(row.group.entries.size()), dt);
    }
}

void CISpyObjList::UpdateTracks(int rowIndex, float dt)
{
    ISpyRow& row = mRows[rowIndex];
    for (std::size_t k = 0; k < row.tracks.size(); ++k) {
        ISpyTrack& track = row.tracks[k];
        if (!row.group.entries[k].found || track.timer == -1.0f) {
            continue;
        }
        track.timer += dt;
        if (track.timer >= 0.0f && track.timer <= kTrailTime) {
            const TVector2<float> start { track.startX, track.startY };
            if (!track.node) {
                // A missing definition is looked up again next frame.
                if (const Tesk::particle_system_definition* definition = FindDefinition("PS_ISPY_TRACK")) {
                    track.node
                        = mParticleGroup->CreateSystem(definition, start, kParticleDepth, { 0.0f, 0.0f });
                }
            } else {
                const TVector2<float> cell = CellCenter(rowIndex);
                // Doubling the timer maps the half second of flight to 0..1: from x 100 to a cell
                // at x 550, 0.25 s gives 325. The 2 goes with kTrailTime and must change with it.
                const float f = 2.0f * track.timer;
                track.node->position = { start.x + (cell.x - start.x) * f, start.y + (cell.y - start.y) * f };
            }
        } else if (track.timer > kTrailTime && track.node) {
            // A finished trail is stopped first, and its node is let go only in a frame that finds
            // no particles left.
            if (track.node->GetParticleCount() > 0) {
                track.node->stopped = true;
            } else {
                track.node = nullptr;
            }
        }
    }
}

void CISpyObjList::UpdateState(int rowIndex, bool allFound, float dt)
{
    ISpyRow& row = mRows[rowIndex];
    row.timer += dt;
    // Each state starts from 0 and the overshoot of the last one is not carried over, so a long
    // frame moves the row by one state at most.
    const auto enter = [&row](ISpyRowState state) {
        row.state = state;
        row.timer = 0.0f;
    };
    switch (row.state) {
    case RowFadeIn:
        if (row.timer >= kFadeInTime) {
            enter(RowShown);
        }
        break;
    case RowShown:
        break;
    case RowFound:
        if (row.timer >= kFoundTime) {
            enter(RowStriking);
        }
        break;
    case RowStriking:
        if (row.timer >= kStrikeTime) {
            enter(RowStruck);
        }
        break;
    case RowStruck:
        if (row.timer >= kStruckTime) {
            if (allFound) {
                enter(RowFadeOut);
            } else {
                SpawnRowBurst(rowIndex, RowText(row));
                enter(RowShown);
            }
        }
        break;
    case RowFadeOut:
        if (row.timer >= kFadeOutTime) {
            // An empty cell of as many nameless entries; the old row's trails are let go.
            ISpyRow empty;
            empty.group.entries.resize(row.group.entries.size());
            empty.tracks.resize(row.group.entries.size());
            empty.color = row.color;
            row = std::move(empty);
            enter(RowEmpty);
        }
        break;
    case RowEmpty:
        if (row.timer >= kEmptyTime && !mGroups.empty()) {
            // EnterObjects comes first because its count sets the new row's colour; the group may
            // be erased only after MakeRow has read it from the front of the list.
            const int reachable = EnterObjects(mGroups.front());
            MakeRow(rowIndex, mGroups.front(), RowFadeIn, reachable, 0);
            mGroups.erase(mGroups.begin());
            SpawnRowBurst(rowIndex, RowText(mRows[rowIndex]));
        }
        break;
    }
}

void CISpyObjList::Draw(Graphics& graphics)
{
    if (mFont == nullptr) {
        return;
    }
    graphics.SetFont(mFont);
    const int line = LineHeight();
    const int ascent = mFont->mAscent;
    const int offset = mFont->mLineSpacing;
    for (int i = 0; i < static_cast<int>(mRows.size()); ++i) {
        ISpyRow& row = mRows[i];
        if (row.state == RowEmpty) {
            continue;
        }
        const std::string text = RowText(row);
        const TVector2<float> centre = CellCenter(i);
        const int alpha = TextAlpha(row);
        row.color[3] = static_cast<float>(alpha);
        graphics.SetColor(Tesk::Color(static_cast<int>(row.color[0]), static_cast<int>(row.color[1]),
            static_cast<int>(row.color[2]), alpha));
        const int width = mFont->StringWidth(text.c_str(), static_cast<int>(text.size()), 0);
        const float x = centre.x - static_cast<float>(width / 2);
        const float y = centre.y - static_cast<float>(line / 2 - offset - ascent);
        DrawString(graphics, text.c_str(), static_cast<int>(text.size()), x, y);
        if (row.state == RowStriking || row.state == RowStruck || row.state == RowFadeOut) {
            // Two one-pixel lines, 20 pixels longer than the text, from 10 pixels to its left.
            const int x1 = static_cast<int>(x) - 10;
            const int y1 = static_cast<int>(y) - (offset + ascent) / 2;
            // The line grows with the timer, doubled because the state lasts 0.5 s: for a 100
            // pixel text at 0.25 s it is 60 of its 120 pixels long. The 2 is tied to kStrikeTime.
            const float factor = row.state == RowStriking ? 2.0f * row.timer : 1.0f;
            const int x2 = static_cast<int>(static_cast<float>(width + 20) * factor + static_cast<float>(x1));
            graphics.SetColor(Tesk::Color(235, 60, 0, alpha));
            graphics.DrawLine(x1, y1, x2, y1);
            graphics.DrawLine(x1, y1 + 1, x2, y1 + 1);
        }
    }
}

// Resuming clears the flag on finished trails too; the next UpdateTracks stops or releases those
// again, since their timers are past the flight.
void CISpyObjList::SetTracksStopped(bool stopped)
{
    for (ISpyRow& row : mRows) {
        for (ISpyTrack& track : row.tracks) {
            if (track.node) {
                track.node->stopped = stopped;
            }
        }
    }
}

void CISpyObjList::StopTracks()
{
    SetTracksStopped(true);
}

void CISpyObjList::ResumeTracks()
{
    SetTracksStopped(false);
}
