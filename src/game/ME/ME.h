#pragma once

#include "game/App/MusicManager.h"
#include "game/ME/FX.h"
#include "game/ME/MoveInfo.h"
#include "velk/_tesk/particles/SGxPSys.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

class StringTable;
class SceneFX;

// The movie-effect player: plays one cut-scene board ("./pxs/<name>/board.xml"). Every part of the
// board becomes an effect, queued in board order; everything up to the next Wait starts together,
// and the next batch starts once every effect started so far is done. Effects stay on screen after
// they are done until a Clear takes them off. The player draws nothing itself: its root group hangs
// under a host group that its owner draws. It owns the board's music and can be paused and
// skipped.
//
// Faults of the board (a picture or the music that cannot be loaded) go to the log once each,
// naming the board; the board plays without what is missing.
//
// Threads: built on any thread that may load images; used on the main thread afterwards.
class ME : public Tesk::GCRefable {
public:
    // Skip states.
    enum { kPlaying = 0, kSkipRequested = 1, kClosing = 2 };

    // Loads the board of folder and, when it loaded, builds its effects. music: the manager that
    // plays the board's track; null: the application's.
    explicit ME(const std::string& folder, MusicManager* music = nullptr);
    // Detaches from the host and lets go of the music.
    ~ME() override;
    ME(const ME&) = delete;
    ME& operator=(const ME&) = delete;

    // Detaches, empties the queue and fades the music out.
    virtual void Stop();
    // Steps the movie by dt seconds; true once it has ended. Nothing while no host is set or while
    // paused.
    virtual bool Update(float dt, float elapsed = 0.0f);
    // Builds the effects of the board and loads its music.
    virtual void Init();

    // toEnd: blank the screen and end after a one-second fade (true when that was asked now);
    // otherwise hurry the captions on screen. Only while playing (skip state 0).
    bool Skip(bool toEnd);
    // Pauses (true) or resumes (false): the pause level counts up and down, never below 0.
    void Pause(bool pause);
    // The root group hangs under group; keepChildren keeps what group held, to be put back on
    // Detach.
    void SetHost(Tesk::SGxVecGroup* group, bool keepChildren);
    void Detach();
    // Fades the other music out and the board's in from its start, unless it plays already.
    void PlayMusic();
    // No scene is left in the queue.
    bool NoScenePending();
    // No scene is left, and a running scene has started all of its moving captions.
    bool IsOnLastText();

    bool IsValid() const { return mValid; }
    // How many scenes of the board have begun since it was built.
    int GetScenesBegun() const { return mScenesBegun; }
    int GetSkipState() const { return mSkipState; }
    int GetPauseLevel() const { return mPauseLevel; }
    // 1 while the board's music plays, 0 when it does not, -1 without music.
    int MusicPlaying() const;
    const MoveInfo& GetBoard() const { return mBoard; }
    Tesk::SGxVecGroup& GetRoot() { return *mRoot; }
    const std::vector<FXPtr>& GetRunning() const { return mRunning; }
    std::size_t GetQueueSize() const { return mQueue.size(); }

private:
    struct Queued {
        FXPtr effect;
        int type;
    };
    struct Drifting {
        float speedX;
        float speedY;
        Tesk::SGxPSysPtr system;
    };

    FXPtr MakeEffect(const PartInfo& part, const StringTable& texts);
    void FillScene(SceneFX& scene, const PartInfo& part, const StringTable& texts);
    void ClearRunning();
    // Writes text to the log once per distinct text, naming the board.
    void Report(const std::string& text);

    std::string mFolder;
    int mSkipState = kPlaying;
    int mPauseLevel = 0;
    MusicManager* mMusicManager;
    MusicTrackPtr mMusic;
    std::vector<Drifting> mDrifting;
    bool mValid = false;
    bool mNoScenePending = false;
    int mScenesBegun = 0;
    Tesk::SGxVecGroupPtr mRoot;
    Tesk::SGxVecGroup* mHost = nullptr;
    Tesk::SGxVecGroupPtr mSaved;
    std::vector<FXPtr> mRunning;
    std::deque<Queued> mQueue;
    MoveInfo mBoard;
    std::set<std::string> mReported;
};

using MEPtr = boost::intrusive_ptr<ME>;
