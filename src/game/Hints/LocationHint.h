#pragma once

#include "game/GAME/GameEvents.h"
#include "game/Hints/LocationHintState.h"
#include "velk/core/Events.h"

#include <string>
#include <vector>

class Graphics;
namespace Fw {
class Font;
}

// The scripted hint states of a location, read once from its "Hint.xml", and the one that is
// current. Reactions move the location from state to state with GameEvent_HintState; the hint
// request and the level's hint search read the current state. Main thread.
class LocationHint : public Tesk::Subscriber<GameEvent_HintState>,
                     public Tesk::Subscriber<GameEvent_Success_Hint> {
public:
    // Reads "<directory>/Hint.xml" and makes its first state current. A missing file or one
    // without states gives no states and no current state. A damaged file (a syntax error, cut
    // short, empty) keeps the states before the fault and is reported as a content error.
    explicit LocationHint(const std::string& directory);
    ~LocationHint() override;
    LocationHint(const LocationHint&) = delete;
    LocationHint& operator=(const LocationHint&) = delete;

    // Makes the first state of that name current; other names leave the current state.
    void SelectState(const std::string& name);

    void OnEvent(GameEvent_HintState& event) override { SelectState(event.name); }
    void OnEvent(GameEvent_Success_Hint& event) override { mLastSuccessHint = event.lines; }

    // The file the states were read from.
    const std::string& GetFileName() const { return mFileName; }
    // Null only while there are no states.
    const LocationHintState* GetCurrentState() const { return mCurrent; }
    const std::vector<LocationHintState>& GetStates() const { return mStates; }
    // The point names of the last hint the level search showed (developer mode).
    const std::vector<std::string>& GetLastSuccessHint() const { return mLastSuccessHint; }

    // The developer overlay (developer mode only): the screen darkened, the current state with
    // its dialogs and objects, and the names of the last hint shown, in "FONT_DEVELOP_TEXT_12"
    // (LocationHintOverlay.cpp).
    void DrawDebugInfo(Graphics& g) const;
    // The same in font; without a font only the screen is darkened.
    void DrawDebugInfo(Graphics& g, Fw::Font* font) const;

private:
    void Read(const std::string& fileName);

    std::string mFileName;
    std::vector<std::string> mLastSuccessHint;
    const LocationHintState* mCurrent = nullptr;
    // Fixed after construction, so mCurrent stays valid.
    std::vector<LocationHintState> mStates;
};
