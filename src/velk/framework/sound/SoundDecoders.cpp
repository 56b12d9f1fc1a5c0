/*
 * Decodes whole Ogg Vorbis and RIFF/WAVE files into a PcmBuffer held in memory, for sounds rather
 * than streamed music. ReadSoundFile opens the file, finds its size and passes both to DecodeOgg
 * or DecodeWave. The result has one of three forms: samples, an error text that names the file, or
 * neither when the file is not there. A WAVE file that was cut short can also give samples
 * together with a damage text. Lengths stated inside a file are compared with limits or with the
 * data really present before a sound is returned.
 */
#include "velk/framework/sound/SoundDecoders.h"

#include "velk/framework/sound/OggStreamEnd.h"
#include "velk/framework/sound/SoundFileIo.h"
#include "velk/framework/sound/StereoMixdown.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Fw {

namespace {

// Fills in nothing but the error, so the caller finds no samples beside it.
DecodedSound Failure(const std::string& path, const std::string& what)
{
    DecodedSound result;
    result.error = path + ": " + what;
    return result;
}

// ---- RIFF/WAVE ----

bool ReadBytes(PakFile* file, void* buffer, std::size_t size)
{
    // A short read counts as a failure.
    return PakFRead(buffer, 1, size, file) == size;
}

std::uint32_t Le32(const std::uint8_t* p)
{
    // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 does not
    // fit an int. The bytes 44 AC 00 00 give 44100.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Opens path through the file layer and hands the handle and the file's size to decode; no sound
// and no error when the file is not there.
template <class Decode> DecodedSound ReadSoundFile(const std::string& path, Decode decode)
{
    // The handle is local, so decode only borrows the file and must be done with it on return.
    PakHandle file(path);
    if (!file) {
        return {};
    }
    const long fileSize = file.Size();
    // Both decoders go on to use the size as an unsigned number, where a negative one would look
    // huge.
    if (fileSize < 0) {
        return Failure(path, "cannot tell the file's size");
    }
    return decode(path, file.Get(), fileSize);
}

DecodedSound DecodeOgg(const std::string& path, PakFile* file, long fileSize)
{
    // vorbisfile takes a file cut short for a shorter sound: its end is checked first.
    if (const std::string fault = OggStreamEndFault(file, fileSize); !fault.empty()) {
        return Failure(path, fault);
    }
    OggVorbis_File vorbis;
    // Reads from the file's start, where OggStreamEndFault has left the position. A failed open
    // leaves nothing to clear, so returning at once is fine. After a successful one, errors are
    // stored in result instead, so that each path reaches ov_clear.
    if (ov_open_callbacks(file, &vorbis, nullptr, 0, kPakVorbisCallbacks) != 0) {
        return Failure(path, "not a readable Ogg Vorbis stream");
    }
    DecodedSound result;
    const vorbis_info* info = ov_info(&vorbis, 0);
    const ogg_int64_t frames = ov_pcm_total(&vorbis, -1);
    if (info == nullptr || info->channels < 1 || info->rate < 1) {
        result = Failure(path, "unsupported channels or rate");
    } else if (frames < 0) {
        // Tested before the length check that follows, where the cast would make a negative count
        // enormous.
        result = Failure(path, "the stream's length cannot be told");
    } else if (static_cast<std::uint64_t>(frames) * std::min(info->channels, 2) * 2 > kMaxDecodedBytes) {
        result = Failure(path, "the sound is too long");
    } else {
        // More than two channels are mixed down to stereo as they decode.
        const int sourceChannels = info->channels;
        auto pcm = std::make_shared<PcmBuffer>();
        pcm->channels = std::min(sourceChannels, 2);
        pcm->bits = 16;
        pcm->rate = static_cast<int>(info->rate);
        // Bytes of finished sound, after any mixdown: one second of stereo at 44100 Hz is 176400.
        const std::size_t size = static_cast<std::size_t>(frames) * pcm->BlockAlign();
        const std::size_t sourceFrameBytes = static_cast<std::size_t>(sourceChannels) * 2;
        // The announced length is only a claim: the buffer grows with what really decodes.
        pcm->bytes.reserve(std::min<std::size_t>(size, static_cast<std::size_t>(fileSize) * 16));
        // Whole frames of up to 255 channels; vorbisfile hands out whole frames only.
        std::int16_t samples[4096];
        // The same memory seen as bytes, which ov_read and the buffer use. MixDownToStereo needs
        // it as samples.
        char* chunk = reinterpret_cast<char*>(samples);
        int section = 0;
        while (pcm->bytes.size() < size) {
            const std::size_t framesLeft = (size - pcm->bytes.size()) / pcm->BlockAlign();
            // Asks for whole source frames only, and for no more than the announced length still
            // lacks. With six channels a frame is 12 bytes, so the 8192 bytes of samples hold 682
            // frames, or 8184 bytes.
            const int want = static_cast<int>(std::min<std::size_t>(
                sizeof samples / sourceFrameBytes * sourceFrameBytes, framesLeft * sourceFrameBytes));
            // The arguments 0, 2 and 1 ask for little-endian, 16-bit, signed samples, as PcmBuffer
            // stores them.
            const long got = ov_read(&vorbis, chunk, want, 0, 2, 1, &section);
            // The end (0) and damaged data (negative) both leave the loop. The size check after it
            // turns either into an error if samples are missing.
            if (got <= 0) {
                break;
            }
            std::size_t bytes = static_cast<std::size_t>(got);
            if (sourceChannels > 2) {
                const std::size_t decoded = bytes / sourceFrameBytes;
                // Mixes in place, as stereo frames take less room than the source frames. Each
                // result is two 16-bit samples, so 682 frames become 2728 bytes.
                MixDownToStereo(samples, samples, decoded, sourceChannels);
                bytes = decoded * 4;
            }
            pcm->bytes.insert(pcm->bytes.end(), chunk, chunk + bytes);
        }
        // A stream that announces no frames at all is refused here too.
        if (pcm->bytes.size() != size || size == 0) {
            result = Failure(path, "the stream ends before its announced length");
        } else {
            result.pcm = std::move(pcm);
            result.fileSize = static_cast<std::size_t>(fileSize);
        }
    }
    ov_clear(&vorbis);
    return result;
}

// Walks the chunks in file order until it meets "data". A "fmt " chunk takes effect only if it
// comes before that, and other chunks are skipped.
DecodedSound DecodeWave(const std::string& path, PakFile* file, long fileSize, WaveCut cut)
{
    std::uint8_t header[12];
    if (!ReadBytes(file, header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0
        || std::memcmp(header + 8, "WAVE", 4) != 0) {
        return Failure(path, "not a RIFF/WAVE file");
    }
    auto pcm = std::make_shared<PcmBuffer>();
    // Offset from the file's start, in 64 bits so that adding a 32-bit chunk size cannot wrap.
    std::uint64_t position = sizeof header;
    for (;;) {
        std::uint8_t chunk[8];
        if (!ReadBytes(file, chunk, sizeof chunk)) {
            return Failure(path, "no \"data\" chunk");
        }
        position += sizeof chunk;
        const std::uint64_t chunkStart = position;
        const std::uint32_t size = Le32(chunk + 4);
        // Cannot go below 0: the chunk header was just read, so the position is at most the file's
        // size.
        const std::uint64_t left = static_cast<std::uint64_t>(fileSize) - position;
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        // Only a "data" chunk may run past the end, and only when the caller does not refuse cut
        // files.
        if (size > left && (!isData || cut == WaveCut::Refused)) {
            return Failure(path, "a chunk runs past the end of the file");
        }
        if (isData) {
            // Once this has passed, a frame is 1, 2 or 4 bytes, so the remainder taken below never
            // divides by 0.
            if (pcm->channels < 1 || pcm->channels > 2 || (pcm->bits != 8 && pcm->bits != 16)) {
                return Failure(path, "unsupported format (8 or 16 bits, mono or stereo only)");
            }
            if (pcm->rate < 1) {
                return Failure(path, "a sample rate of 0");
            }
            DecodedSound result;
            std::uint64_t kept = size;
            if (size > left) {
                // Drops a frame that the cut has split: of 1003 bytes left in 16-bit stereo, 1000
                // are kept.
                kept = left - left % static_cast<std::uint64_t>(pcm->BlockAlign());
                result.damage
                    = path + ": the \"data\" chunk runs past the end of the file (the file is cut short)";
            }
            // By now kept is no more than the file still holds, so a false chunk size cannot ask
            // for a huge buffer.
            pcm->bytes.resize(static_cast<std::size_t>(kept));
            if (!ReadBytes(file, pcm->bytes.data(), pcm->bytes.size())) {
                return Failure(path, "the data cannot be read");
            }
            result.pcm = std::move(pcm);
            // Counts the sample bytes kept, whereas DecodeOgg stores the size of the whole file.
            result.fileSize = static_cast<std::size_t>(kept);
            return result;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t format[16];
            // Only the 16 bytes common to PCM headers are read. A longer chunk is fine, as the
            // seek below skips the rest.
            if (size < sizeof format || !ReadBytes(file, format, sizeof format)) {
                return Failure(path, "a \"fmt \" chunk too short");
            }
            if (Le16(format) != 1) {
                return Failure(
                    path, "format tag " + std::to_string(Le16(format)) + " (only 1, PCM, is played)");
            }
            pcm->channels = Le16(format + 2);
            // Capped so that a rate above the int range does not turn negative. A rate of 0 is
            // refused at the "data" chunk.
            pcm->rate = static_cast<int>(std::min<std::uint32_t>(Le32(format + 4), INT32_MAX));
            pcm->bits = Le16(format + 14);
        }
        // The next chunk follows the padding byte of an odd size.
        position = chunkStart + size + (size & 1);
        // The position was worked out from the chunk's start, so it does not matter how much of
        // the chunk was read: 5 bytes starting at 20 lead to 26. Being below the file's size, it
        // also fits the cast to long.
        if (position >= static_cast<std::uint64_t>(fileSize)
            || PakFSeek(file, static_cast<long>(position), 0) != 0) {
            return Failure(path, "no \"data\" chunk");
        }
    }
}

} // namespace

DecodedSound DecodeOggFile(const std::string& path)
{
    return ReadSoundFile(path, DecodeOgg);
}

DecodedSound DecodeWaveFile(const std::string& path, WaveCut cut)
{
    // ReadSoundFile calls its decoder with three arguments, so the lambda carries cut along.
    return ReadSoundFile(path, [cut](const std::string& name, PakFile* file, long fileSize) {
        return DecodeWave(name, file, fileSize, cut);
    });
}

} // namespace Fw
