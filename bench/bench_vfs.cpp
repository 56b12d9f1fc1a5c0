// Reading a whole pak through the mount manager against reading it with minizip directly.
//
// A pak of about 50 MB is generated once into a temporary folder: a few large entries and many
// small ones, half compressible text (deflated) and half random bytes (stored). Each iteration
// reads every entry whole into memory, in archive order. Goal: BM_VfsReadAll within 5 % of
// BM_MinizipReadAll. BM_VfsReadAllEncrypted shows what the password costs on the same content.
// Entries are opened by "./" paths, which search the archives only: a plain path would first look
// for a loose file of that name, which costs a directory scan per missing name and is not what
// this compares. BM_VfsMount shows what a mount costs (2005 entries).

#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/_tesk/vfs/ZipWriter.h"

#include <benchmark/benchmark.h>
#include <minizip/unzip.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "Bench-Password.0042";

std::string RandomText(std::mt19937& random, std::size_t size)
{
    static const char* const words[]
        = { "keeper", "lamp", "clock", "gear", "tide", "rock", "net", "gull", "boat", "oil", "lens", "door",
              "key", "diary", "photo", "stair", "<Node name=\"", "\"/>\n", " x=\"12\"", " y=\"345\"" };
    std::string text;
    text.reserve(size + 32);
    while (text.size() < size) {
        text += words[random() % std::size(words)];
        text += random() % 9 == 0 ? '\n' : ' ';
    }
    text.resize(size);
    return text;
}

std::string RandomBytes(std::mt19937& random, std::size_t size)
{
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// The generated paks, made once per run and removed at exit.
struct Paks {
    Paks()
    {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("quorvin-bench-vfs-" + std::to_string(seed()));
        fs::create_directories(folder);

        std::mt19937 random(42);
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < 2; ++i)
            entries.emplace_back("large/text" + std::to_string(i) + ".xml", RandomText(random, 16 << 20));
        for (int i = 0; i < 3; ++i)
            entries.emplace_back("large/noise" + std::to_string(i) + ".png", RandomBytes(random, 9 << 20));
        for (int i = 0; i < 2000; ++i) {
            const std::size_t size = 1024 + random() % (24 * 1024);
            const std::string name = "small/" + std::to_string(10000 + i);
            if (i % 2 == 0)
                entries.emplace_back(name + ".xml", RandomText(random, size));
            else
                entries.emplace_back(name + ".jpg", RandomBytes(random, size));
        }
        plain = Write("plain.pak", entries, "");
        sealed = Write("sealed.pak", entries, kPassword);
        for (const auto& entry : entries)
            names.push_back("./" + entry.first);
    }

    ~Paks()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    std::string Write(const char* name, const std::vector<std::pair<std::string, std::string>>& entries,
        const char* password)
    {
        const std::string path = (folder / name).string();
        VFS::ZipWriter writer(path);
        for (const auto& [entryName, content] : entries)
            writer.Add(entryName, content, password);
        if (!writer.Finish())
            throw std::runtime_error(writer.Error());
        return path;
    }

    fs::path folder;
    std::string plain;
    std::string sealed;
    std::vector<std::string> names; // "./" + entry name, archive order: archives only
};

const Paks& GetPaks()
{
    static const Paks paks;
    return paks;
}

void ReadAllThroughVfs(benchmark::State& state, const std::string& pak, const char* password)
{
    const Paks& paks = GetPaks();
    VFS::MP vfs(false);
    if (!vfs.Mount(pak, password)) {
        state.SkipWithError("mount failed");
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& name : paks.names) {
            VFS::IStreamPtr stream = vfs.Open(name.c_str());
            if (!stream) {
                state.SkipWithError(("cannot read " + name).c_str());
                return;
            }
            const std::streamsize size = stream->rdbuf()->in_avail();
            benchmark::DoNotOptimize(size);
            bytes += size;
        }
    }
    state.SetBytesProcessed(bytes);
}

void BM_VfsReadAll(benchmark::State& state)
{
    ReadAllThroughVfs(state, GetPaks().plain, "");
}
BENCHMARK(BM_VfsReadAll)->Unit(benchmark::kMillisecond);

void BM_VfsReadAllEncrypted(benchmark::State& state)
{
    ReadAllThroughVfs(state, GetPaks().sealed, kPassword);
}
BENCHMARK(BM_VfsReadAllEncrypted)->Unit(benchmark::kMillisecond);

// Mounting: the directory walked and every entry's local header checked (and, encrypted, its
// password check byte), as start-up does for each pack.
void MountThroughVfs(benchmark::State& state, const std::string& pak, const char* password)
{
    for (auto _ : state) {
        VFS::MP vfs(false);
        if (!vfs.Mount(pak, password)) {
            state.SkipWithError("mount failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(GetPaks().names.size()));
}

void BM_VfsMount(benchmark::State& state)
{
    MountThroughVfs(state, GetPaks().plain, "");
}
BENCHMARK(BM_VfsMount)->Unit(benchmark::kMillisecond);

void BM_VfsMountEncrypted(benchmark::State& state)
{
    MountThroughVfs(state, GetPaks().sealed, kPassword);
}
BENCHMARK(BM_VfsMountEncrypted)->Unit(benchmark::kMillisecond);

// The baseline: minizip (inflating with zlib) into a buffer per entry, each entry found by the
// directory offset collected once, as the mount manager's index does.
void BM_MinizipReadAll(benchmark::State& state)
{
    const Paks& paks = GetPaks();
    unzFile zip = unzOpen64(paks.plain.c_str());
    if (zip == nullptr) {
        state.SkipWithError("unzOpen failed");
        return;
    }
    struct Entry {
        ZPOS64_T offset;
        std::size_t size;
    };
    std::vector<Entry> entries;
    for (int err = unzGoToFirstFile(zip); err == UNZ_OK; err = unzGoToNextFile(zip)) {
        unz_file_info64 info {};
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        entries.push_back({ unzGetOffset64(zip), static_cast<std::size_t>(info.uncompressed_size) });
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const Entry& entry : entries) {
            unzSetOffset64(zip, entry.offset);
            std::unique_ptr<char[]> buffer(new char[entry.size]);
            unzOpenCurrentFile(zip);
            const int got = unzReadCurrentFile(zip, buffer.get(), static_cast<unsigned>(entry.size));
            if (unzCloseCurrentFile(zip) != UNZ_OK || got != static_cast<int>(entry.size)) {
                state.SkipWithError("read failed");
                unzClose(zip);
                return;
            }
            benchmark::DoNotOptimize(buffer.get());
            bytes += got;
        }
    }
    unzClose(zip);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_MinizipReadAll)->Unit(benchmark::kMillisecond);

} // namespace
