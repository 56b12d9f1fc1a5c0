#pragma once

#include "velk/core/Color.h"

#include <array>
#include <string>

// The difficulties a player can choose: 0 easy, 1 hard (the profile keeps -1 until one is chosen).
inline constexpr int kDifficultyCount = 2;

// Timing of hints, the skip-puzzle button and tips, dialogs, ambient sound and transitions for the
// whole game, from "Settings.xml". Times are in seconds. The per-difficulty values hold one value
// for each difficulty the player can choose; read them through ForDifficulty.
//
// Threads: the process-wide record is written by the loading threads (GameStructure::Load) and
// read by the main thread, so it is handed out as a copy under a lock (Current, SetCurrent).
struct GameSettings {
    using PerDifficulty = std::array<float, kDifficultyCount>;

    float HintRadius = 1.0f;
    PerDifficulty HintFillUpTime {};
    PerDifficulty HintTimeStep {};
    PerDifficulty SkipPuzzleFillUpTime {};
    PerDifficulty SkipPuzzleTimeStep {};
    PerDifficulty FirstTipTime {};
    PerDifficulty TipTime {};
    PerDifficulty TipTimeStep {};
    float CircleSpeed = 40.0f;
    Tesk::Color PuzzleFadeColor { 0, 0, 0, 200 };
    float PanaramaCoefficient = 0.15f;
    float ShowDialogTime = 100.0f;
    Tesk::Color DefaultDialogTextColor { 0, 0, 0, 255 };
    float AmbientTrackStartDelay = 0.0f;
    float AmbientTrackPause = 0.0f;
    float FadeInPeriod = 0.0f;
    float FadeOutPeriod = 0.0f;
    float TransitionLevelTime = 1.0f;

    // The value for a difficulty; one below 0 (not chosen yet) counts as the easiest, one above
    // the last as the hardest.
    static float ForDifficulty(const PerDifficulty& values, int difficulty);

    // Reads every root-level "Settings" element of the file at path on top of these values. Values
    // that are absent, not numbers or out of range keep what they hold; a value not taken goes to
    // the game's error report, everything else wrong in the file to the log, each with the file's
    // path. False when the file cannot be opened.
    bool Load(const std::string& path);

    // Writes the values to the log, one "Settings: <name> = <value>" message each.
    void Log() const;

    // A copy of the process-wide record (the defaults until SetCurrent).
    static GameSettings Current();
    static void SetCurrent(const GameSettings& settings);
};
