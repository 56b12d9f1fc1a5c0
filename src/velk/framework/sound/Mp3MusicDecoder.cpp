/*
 * Streams MPEG audio through libmpg123, which pulls its input from the file layer by the two
 * callbacks here. OpenStreamDecoder constructs the decoder around an open file and calls Open,
 * which must succeed before anything else is used, since it creates the library handle and learns
 * the channels and rate. From then on Decode fills the caller's buffer and SeekFrame moves within
 * the stream. The format found at opening holds for the whole track.
 */
#include "velk/framework/sound/Mp3MusicDecoder.h"

#include "velk/framework/sound/SoundFileIo.h"

#include <mpg123.h>

#include <climits>
#include <sys/types.h>

namespace Fw {

namespace {

ssize_t Mp3Read(void* source, void* buffer, std::size_t bytes)
{
    // The count goes to the library unchanged: 0 tells it that the input has ended.
    return static_cast<ssize_t>(PakFRead(buffer, 1, bytes, static_cast<PakFile*>(source)));
}

off_t Mp3Seek(void* source, off_t offset, int whence)
{
    auto* file = static_cast<PakFile*>(source);
    // off_t can be wider than long, so the range is checked before narrowing. The library expects
    // the new position back, or -1 for a failure.
    if (offset < LONG_MIN || offset > LONG_MAX || PakFSeek(file, static_cast<long>(offset), whence) != 0) {
        return -1;
    }
    return PakFTell(file);
}

std::string Mp3Error(mpg123_handle* handle)
{
    // This is the handle's latest error, so ask for it before making another call on the handle.
    return mpg123_strerror(handle);
}

class Mp3MusicDecoder final : public MusicDecoder {
public:
    Mp3MusicDecoder(const std::string& path, std::unique_ptr<PakHandle> file)
        : MusicDecoder(path, 0, 0)
        , mFile(std::move(file))
    {
    }

    ~Mp3MusicDecoder() override
    {
        // This body runs before mFile is destroyed, so the file is still open while the library
        // closes. The handle is null when mpg123_new failed.
        if (mHandle) {
            mpg123_close(mHandle);
            mpg123_delete(mHandle);
        }
    }

    // Opens the stream and reads its format, or says why it cannot be played.
    bool Open(std::string& error)
    {
        int result = MPG123_OK;
        mHandle = mpg123_new(nullptr, &result);
        if (mHandle == nullptr) {
            // There is no handle to ask for the reason, so the result code is translated instead.
            error
                = GetPath() + ": the MPEG audio decoder cannot start (" + mpg123_plain_strerror(result) + ")";
            return false;
        }
        // Signed 16-bit output at the stream's own rate; damage is an error, not a silent skip.
        mpg123_param(mHandle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_RESYNC, 0);
        // Clears the library's default formats, then allows just 16-bit mono and stereo at each
        // rate it knows. No other sample encoding can then reach Decode, which counts on two bytes
        // a sample.
        mpg123_format_none(mHandle);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount; ++i) {
            mpg123_format(mHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        }
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // The order matters: the callbacks must be set before the stream is opened, and getformat
        // reads ahead to the first frame to learn the format. There is no cleanup callback because
        // mFile owns the file.
        if (mpg123_replace_reader_handle(mHandle, Mp3Read, Mp3Seek, nullptr) != MPG123_OK
            || mpg123_open_handle(mHandle, mFile->Get()) != MPG123_OK
            || mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK) {
            error = GetPath() + ": not a readable MPEG audio stream (" + Mp3Error(mHandle) + ")";
            return false;
        }
        // The library gives the rate as a long, so it is checked to fit before the cast to int.
        if (channels < 1 || channels > 2 || rate < 1 || rate > INT_MAX) {
            error = GetPath() + ": unsupported channels or rate";
            return false;
        }
        SetFormat(channels, static_cast<int>(rate));
        return true;
    }

    bool SeekFrame(std::uint64_t frame) override
    {
        // Too large a number fails here instead of turning negative in the cast. The library
        // counts in samples per channel, which are frames, and answers with a negative value on
        // failure.
        return frame <= LONG_MAX && mpg123_seek(mHandle, static_cast<off_t>(frame), SEEK_SET) >= 0;
    }

protected:
    int Decode(std::int16_t* out, int frames, std::string& error) override
    {
        // Two bytes per sample: 2048 stereo frames make 8192 bytes wanted.
        const std::size_t frameBytes = 2 * static_cast<std::size_t>(Channels());
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        const std::size_t wanted = static_cast<std::size_t>(frames) * frameBytes;
        std::size_t done = 0;
        while (done < wanted) {
            std::size_t got = 0;
            const int result = mpg123_read(mHandle, bytes + done, wanted - done, &got);
            // Added before the result is examined, because the call that reports the end can still
            // deliver bytes.
            done += got;
            // OK without any bytes counts as the end too, or the loop could spin for ever.
            if (result == MPG123_DONE || (result == MPG123_OK && got == 0)) {
                break;
            }
            if (result == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0;
                int encoding = 0;
                mpg123_getformat(mHandle, &rate, &channels, &encoding);
                // A format notice that repeats the known values is harmless and reading goes on. A
                // real change cannot be followed, as MusicChannel works out its block size and
                // step once, when it is made.
                if (channels != Channels() || rate != Rate()) {
                    error = GetPath() + ": the stream changes its channels or rate";
                    return -1;
                }
            } else if (result != MPG123_OK) {
                error = GetPath() + ": damaged MPEG audio data (" + Mp3Error(mHandle) + ")";
                // Frames decoded earlier in this call are dropped with the error.
                return -1;
            }
        }
        return static_cast<int>(done / frameBytes);
    }

private:
    std::unique_ptr<PakHandle> mFile;
    mpg123_handle* mHandle = nullptr;
};

} // namespace

std::unique_ptr<MusicDecoder> OpenMp3Music(const std::string& path, std::string& error)
{
    return OpenStreamDecoder<Mp3MusicDecoder>(path, error);
}

} // namespace Fw
