/*
 * Keeps the language code in one string that ReadLanguageCode fills and both forms of
 * GetLocalizedDir read, so the folder is the "en" one until a code has been read.
 */
#include "game/LocalizedDir.h"

#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"

#include <istream>

namespace {

constexpr const char* kLanguageFile = "localized/lang.txt";
constexpr const char* kDefaultLanguage = "en";

// Written once by `main` on the main thread before other threads start.
std::string gLanguage = kDefaultLanguage;

} // namespace

std::string ReadLanguageCode()
{
    std::string code;
    if (VFS::MP* vfs = VFS::MP::Instance())
        if (VFS::IStreamPtr in = vfs->Open(kLanguageFile))
            *in >> code;
    // A file of nothing but white space ends up here too, since >> skips it while looking for the
    // first word.
    if (code.empty()) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << kLanguageFile << " missing or empty; language \"" << kDefaultLanguage
                                << "\"\n";
        code = kDefaultLanguage;
    }
    gLanguage = code;
    return code;
}

void GetLocalizedDir(std::string& out)
{
    out = "./localized/" + gLanguage + "/";
}

std::string GetLocalizedDir()
{
    std::string dir;
    GetLocalizedDir(dir);
    return dir;
}
