/*
 * Adapts libopenmpt to the MusicDecoder interface. OpenModuleMusic loads the file into memory,
 * lets the library build a module from it and hands that module to a decoder, which owns it from
 * then on. After that the decoder only passes calls through: Decode renders the next frames, and
 * the seek and loop calls move or set up the module itself. The two probe functions need no
 * module, so MusicFormatOf can use them on a file's first bytes before it is opened for playing.
 */
#include "velk/framework/sound/ModuleMusicDecoder.h"

#include "platform/AudioOutput.h"
#include "velk/framework/sound/SoundFileIo.h"

#include <libopenmpt/libopenmpt.h>

#include <vector>

namespace Fw {

namespace {

class ModuleMusicDecoder final : public MusicDecoder {
public:
    // Takes ownership of module. Decode writes two samples per frame, so the channel count given
    // to the base has to be 2: MusicChannel sizes its block by it.
    ModuleMusicDecoder(const std::string& path, openmpt_module* module)
        : MusicDecoder(path, Plat::kAudioChannels, Plat::kAudioRate)
        , mModule(module)
    {
        // Repeat count 0 plays the song once, which matches mLoop starting as false.
        openmpt_module_set_repeat_count(mModule, 0);
    }

    ~ModuleMusicDecoder() override { openmpt_module_destroy(mModule); }

    // Makes Read leave looping to the library, and MusicChannel refuse byte positions.
    bool IsModule() const override { return true; }

    // A looping module plays on for ever, returning where its own song data says.
    void SetLooping(bool loop) override
    {
        MusicDecoder::SetLooping(loop);
        // -1 repeats without end, 0 plays once.
        openmpt_module_set_repeat_count(mModule, loop ? -1 : 0);
    }

    bool SeekFrame(std::uint64_t frame) override
    {
        // The library seeks by time, so frames become seconds: frame 88200 at a rate of 44100 is
        // second 2.0.
        openmpt_module_set_position_seconds(mModule, static_cast<double>(frame) / Rate());
        return true;
    }

    bool SeekOrder(int order) override
    {
        // Checked here so that the caller learns of a bad order: the library call below reports
        // nothing that is looked at.
        if (order < 0 || order >= openmpt_module_get_num_orders(mModule)) {
            return false;
        }
        openmpt_module_set_position_order_row(mModule, order, 0);
        return true;
    }

protected:
    int Decode(std::int16_t* out, int frames, std::string&) override
    {
        // Returns the frames rendered, 0 once the song is over. MusicChannel takes that 0 as the
        // end of the track.
        return static_cast<int>(
            openmpt_module_read_interleaved_stereo(mModule, Rate(), static_cast<std::size_t>(frames), out));
    }

private:
    openmpt_module* mModule;
};

} // namespace

std::size_t ModuleProbeBytes()
{
    return openmpt_probe_file_header_get_recommended_size();
}

bool IsTrackerModule(const unsigned char* head, std::size_t size, std::uint64_t fileSize)
{
    // Only a definite match counts: an answer that more data is needed is false too.
    return openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, head, size, fileSize,
               openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, nullptr, nullptr)
        == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
}

std::unique_ptr<MusicDecoder> OpenModuleMusic(const std::string& path, std::string& error)
{
    PakHandle file(path);
    if (!file) {
        error = path + ": no such file";
        return nullptr;
    }
    // The file layer opens no file over the limit for content files.
    const long size = file.Size();
    // Must come before the cast below, which would turn a negative size into a huge one.
    if (size < 0) {
        error = path + ": cannot tell the file's size";
        return nullptr;
    }
    std::vector<char> bytes(static_cast<std::size_t>(size));
    if (PakFRead(bytes.data(), 1, bytes.size(), file.Get()) != bytes.size()) {
        error = path + ": the file cannot be read";
        return nullptr;
    }
    int code = OPENMPT_ERROR_OK;
    const char* message = nullptr;
    // The bytes are freed on return while the module lives on, which works because libopenmpt
    // keeps no reference to them.
    openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(),
        openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, &code, &message, nullptr);
    if (module == nullptr) {
        error = path + ": not a tracker module that can be played";
        if (message != nullptr) {
            error += std::string(" (") + message + ")";
        }
        // The library allocated the message, so it goes back to the library, and only after its
        // text has been copied into error.
        openmpt_free_string(message);
        return nullptr;
    }
    openmpt_free_string(message);
    return std::make_unique<ModuleMusicDecoder>(path, module);
}

} // namespace Fw
