#include "game/PhotoAlbum/PhotoWriter.h"

#include "game/Profile/AtomicFile.h"
#include "platform/CrashSignals.h"
#include "platform/NativeFs.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/image/ImageLibDecoders.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/render/SoftwareRender.h"

#include <cstdio>
#include <future>

namespace {

std::string TemporaryName(const std::string& path)
{
    return path + ".part";
}

// Writes the picture under its temporary name and puts it on the disk; empty, or why it cannot.
std::string WriteTemporary(const PhotoWriter::Picture& picture)
{
    std::string bytes;
    if (!ImageLib::EncodePNGPixels(picture.pixels.data(), picture.width, picture.height, bytes))
        return "the picture cannot be encoded";
    FileWriteError error;
    if (!WriteFileToDisk(TemporaryName(picture.path), bytes, &error))
        return error.reason;
    return {};
}

void RemoveTemporary(const PhotoWriter::Picture& picture)
{
    std::remove(Plat::NativePath(TemporaryName(picture.path)).c_str());
}

} // namespace

PhotoWriter::~PhotoWriter()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void PhotoWriter::Queue(Job job)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mJobs.push_back(std::move(job));
        if (!mThread.joinable())
            mThread = std::thread(&PhotoWriter::Run, this);
    }
    mWake.notify_one();
}

std::vector<PhotoWriter::Result> PhotoWriter::TakeResults()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<Result> results;
    results.swap(mResults);
    return results;
}

void PhotoWriter::Wait()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mIdle.wait(lock, [this] { return mJobs.empty() && !mBusy; });
}

void PhotoWriter::MakeThumbnail(const Picture& photo, Picture& thumb)
{
    if (photo.pixels.empty() || thumb.width <= 0 || thumb.height <= 0)
        return;
    Fw::ImagePtr source(new Fw::MemoryImage);
    source->SetBits(photo.pixels.data(), photo.width, photo.height, false);
    Fw::MemoryImage target;
    target.Create(thumb.width, thumb.height);
    {
        Fw::MemoryImageRender software(target);
        Graphics g(&software);
        g.DrawImageStretched(source.get(), 0, 0, thumb.width, thumb.height);
    }
    const std::uint32_t* bits = target.GetBits();
    if (bits != nullptr)
        thumb.pixels.assign(bits, bits + std::size_t(thumb.width) * std::size_t(thumb.height));
}

PhotoWriter::Result PhotoWriter::Write(Job& job)
{
    const Picture* const pictures[] = { &job.thumb, &job.photo };
    // Both folders are made here, before the two threads write into them.
    for (const Picture* picture : pictures) {
        FileWriteError error;
        if (!MakeFolderOnDisk(GetDirectory(picture->path, false), &error))
            return { job.number, picture->path, error.reason };
    }
    // The thumbnail is drawn and encoded on a thread of its own while the large photo is encoded
    // here, on the writer's long-lived thread: on a busy machine a thread just started waits
    // behind the running ones (measured: the photo's encoding took twice its processor time
    // there), and the short job bears that better. Both only read the photo's pixels.
    std::future<std::string> thumbWritten = std::async(std::launch::async, [&job] {
        const Plat::ThreadCrashStack crashStack;
        if (job.thumb.pixels.empty())
            MakeThumbnail(job.photo, job.thumb);
        return WriteTemporary(job.thumb);
    });
    const std::string photoFault = WriteTemporary(job.photo);
    const std::string thumbFault = thumbWritten.get();
    if (!thumbFault.empty() || !photoFault.empty()) {
        for (const Picture* written : pictures)
            RemoveTemporary(*written);
        return thumbFault.empty() ? Result { job.number, job.photo.path, photoFault }
                                  : Result { job.number, job.thumb.path, thumbFault };
    }
    // The thumbnail goes first, as the album finds photos by their thumbnails.
    for (const Picture* picture : pictures) {
        FileWriteError error;
        if (!MoveFileIntoPlace(TemporaryName(picture->path), picture->path, &error)) {
            for (const Picture* left : pictures)
                RemoveTemporary(*left);
            return { job.number, picture->path, error.reason };
        }
    }
    return { job.number, {}, {} };
}

void PhotoWriter::Run()
{
    const Plat::ThreadCrashStack crashStack;
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStop || !mJobs.empty(); });
        if (mJobs.empty())
            return;
        Job job = std::move(mJobs.front());
        mJobs.pop_front();
        mBusy = true;
        lock.unlock();
        Result result = Write(job);
        lock.lock();
        mBusy = false;
        mResults.push_back(std::move(result));
        if (mJobs.empty())
            mIdle.notify_all();
    }
}
