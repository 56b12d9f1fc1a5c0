#pragma once

// A movie effect: the timed scene a cut-scene board plays. For now only what the application
// calls of it.
class ME {
public:
    virtual ~ME() = default;
    // Pauses (true) or resumes (false) the movie.
    virtual void Pause(bool pause) { mPaused = pause; }
    bool IsPaused() const { return mPaused; }
    // Jumps to the movie's end.
    virtual void SkipToEnd() { mAtEnd = true; }
    bool IsAtEnd() const { return mAtEnd; }

private:
    bool mPaused = false;
    bool mAtEnd = false;
};
