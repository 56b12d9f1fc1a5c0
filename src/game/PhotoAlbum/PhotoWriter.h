#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Writes the photo camera's photos and thumbnails as PNG files on a worker thread of its own, so
// that encoding never holds up a frame. Their folders are made (and put on the disk) first; each
// pair is written under temporary names, put on the disk, and renamed into place only when both
// files were written whole (AtomicFile.h): a failure, a crash or a power cut leaves the earlier
// pair of that number as it was and no half-written PNG under a photo's name.
//
// Threads: Queue, TakeResults and Wait on the owner's thread (the main thread); the worker starts
// with the first job and ends with the writer, which first writes every queued job. One mutex
// guards the queue, the results and the busy flag.
class PhotoWriter {
public:
    struct Picture {
        std::string path;
        std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows top to bottom
        int width = 0;
        int height = 0;
    };
    struct Job {
        int number = 0;
        // Without pixels, the thumbnail is drawn from the photo, stretched to its size, by the
        // software renderer on the writer's thread.
        Picture thumb;
        Picture photo;
    };
    struct Result {
        int number = 0;
        // Empty when both files were written; else the file that could not be written.
        std::string failedPath;
        // Why, in the system's words ("Read-only file system").
        std::string reason;
    };

    PhotoWriter() = default;
    ~PhotoWriter();
    PhotoWriter(const PhotoWriter&) = delete;
    PhotoWriter& operator=(const PhotoWriter&) = delete;

    void Queue(Job job);
    // The results of the jobs finished since the last call, in order.
    std::vector<Result> TakeResults();
    // Returns once every queued job has been written.
    void Wait();

    // Writes one job on the calling thread.
    static Result Write(Job& job);
    // The photo's pixels stretched over the thumbnail's size.
    static void MakeThumbnail(const Picture& photo, Picture& thumb);

private:
    void Run();

    std::mutex mMutex;
    std::condition_variable mWake; // a job was queued, or the writer ends
    std::condition_variable mIdle; // the queue ran empty
    std::deque<Job> mJobs;
    std::vector<Result> mResults;
    bool mBusy = false;
    bool mStop = false;
    std::thread mThread;
};
