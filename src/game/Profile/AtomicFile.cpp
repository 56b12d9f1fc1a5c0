#include "game/Profile/AtomicFile.h"

#include "platform/NativeFs.h"

#include <cstdio>
#include <fstream>

namespace {

bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    const std::string temp = path + ".tmp";
    const std::string nativeTemp = Plat::NativePath(temp);
    {
        std::ofstream out(nativeTemp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return Fail(error, "cannot create " + temp);
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        out.close();
        if (!out) {
            std::remove(nativeTemp.c_str());
            return Fail(error, "cannot write " + temp);
        }
    }
    if (std::rename(nativeTemp.c_str(), Plat::NativePath(path).c_str()) != 0) {
        std::remove(nativeTemp.c_str());
        return Fail(error, "cannot move " + temp + " into place as " + path);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes)
{
    std::ifstream in(Plat::NativePath(path), std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > maxBytes) {
        return false;
    }
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    return static_cast<bool>(in);
}
