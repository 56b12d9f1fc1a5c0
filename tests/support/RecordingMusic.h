/*
 * Stands in for a music player without making a sound: a request such as load or stop appends one
 * line to a shared list, so a test can check both what was asked and in which order. Two further
 * containers model the state, the paths by loaded id and the ids now playing. They are
 * independent: playing needs no earlier load, and unloading leaves an id playing.
 */
#pragma once

#include "velk/framework/sound/MusicInterface.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

// A music interface that records what it is asked: loaded ids with their paths, playing ids, and
// every call as a line of text.
class RecordingMusic : public Fw::MusicInterface {
public:
    bool IsInitialized() override { return true; }
    bool LoadTrack(int id, const char* path) override
    {
        calls.push_back("load " + std::to_string(id) + " " + path);
        // A path containing "missing" plays the part of a file that cannot be loaded: the request
        // is still in calls, but loaded keeps what it had for the id.
        if (std::string(path).find("missing") != std::string::npos) {
            return false;
        }
        loaded[id] = path;
        return true;
    }
    void PlayTrack(int id, int offset, bool noLoop) override
    {
        Call("play", id, std::to_string(offset) + (noLoop ? " once" : " loop"));
        playing.insert(id);
    }
    void StopTrack(int id) override
    {
        Call("stop", id);
        playing.erase(id);
    }
    void PauseTrack(int id) override
    {
        // A paused id counts as not playing, just like a stopped one; ResumeTrack adds the id even
        // if it was never paused.
        Call("pause", id);
        playing.erase(id);
    }
    void ResumeTrack(int id) override
    {
        Call("resume", id);
        playing.insert(id);
    }
    void StopAllTracks() override
    {
        calls.push_back("stop all");
        playing.clear();
    }
    void UnloadTrack(int id) override
    {
        Call("unload", id);
        loaded.erase(id);
    }
    void UnloadAllTracks() override
    {
        calls.push_back("unload all");
        loaded.clear();
    }
    void PauseAllTracks() override { }
    void ResumeAllTracks() override { }
    void FadeInTrack(int id, int offset, float speed, bool noLoop) override
    {
        // Fades are only recorded: playing stays as it is, so IsTrackPlaying does not see a
        // fade-in.
        Call("fade in", id,
            std::to_string(offset) + " " + std::to_string(speed) + (noLoop ? " once" : " loop"));
    }
    void FadeOutTrack(int id, bool stop, float speed) override
    {
        Call("fade out", id, std::to_string(speed) + (stop ? " stop" : ""));
    }
    void FadeOutAllTracks(bool stop, float speed) override
    {
        calls.push_back("fade out all " + std::to_string(speed) + (stop ? " stop" : ""));
    }
    void SetTrackVolume(int id, float volume) override { Call("volume", id, std::to_string(volume)); }
    void SetTrackMaxVolume(int id, float volume) override { Call("max volume", id, std::to_string(volume)); }
    bool IsTrackPlaying(int id) override { return playing.count(id) != 0; }
    void SetVolume(float volume) override { calls.push_back("global volume " + std::to_string(volume)); }
    void SetTrackAmplify(int, float) override { }
    void Update() override { calls.push_back("update"); }
    void SlideTrackVolume(int id, float volume, float speed) override
    {
        Call("slide", id, std::to_string(volume) + " " + std::to_string(speed));
    }

    void Call(const std::string& what, int id, const std::string& more = "")
    {
        // PlayTrack(3, 0, true) gives "play 3 0 once"; floats come out with six decimals, so a
        // volume of 0.5 reads "0.500000".
        calls.push_back(what + " " + std::to_string(id) + (more.empty() ? "" : " " + more));
    }

    std::map<int, std::string> loaded;
    std::set<int> playing;
    std::vector<std::string> calls;
};

} // namespace TestSupport
