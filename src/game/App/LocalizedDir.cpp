/*
 * Keeps the language code in one global string, from which the folder of localized files is built.
 * ReadLanguageCode takes the first line of the language file, lets SetLanguageCode cut and check
 * it, then tests the choice by opening the resource manifest. Each failure ends with the default
 * language stored. There is no lock, so the code must be set before other threads read it.
 */
#include "game/App/LocalizedDir.h"

#include "game/App/AppResources.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <algorithm>
#include <istream>

namespace {

constexpr const char* kLanguageFile = "localized/lang.txt";
constexpr const char* kDefaultLanguage = "en";
constexpr std::size_t kMaxCodeLength = 7;

std::string gLanguage = kDefaultLanguage;

void NoteDefault(const std::string& why)
{
    Tesk::LogContentError(
        std::string(kLanguageFile) + ' ' + why + "; language \"" + kDefaultLanguage + "\" is used");
}

} // namespace

bool SetLanguageCode(std::string_view text)
{
    std::string code;
    for (const char c : text) {
        // The length is tested before a character is added: "English-US" stops after seven and
        // gives "english".
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || code.size() == kMaxCodeLength)
            break;
        code += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    const bool safe = std::all_of(code.begin(), code.end(),
        [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; });
    // An empty code would make every localized path "./localized//", where nothing is found.
    gLanguage = code.empty() || !safe ? kDefaultLanguage : code;
    return !code.empty() && safe;
}

const std::string& GetLanguageCode()
{
    // A reference to the global itself, so a later SetLanguageCode changes what the caller sees.
    return gLanguage;
}

std::string ReadLanguageCode()
{
    VFS::MP* vfs = VFS::MP::Instance();
    const VFS::IStreamPtr in = vfs != nullptr ? vfs->Open(kLanguageFile) : nullptr;
    if (in == nullptr) {
        NoteDefault("missing or unreadable");
        SetLanguageCode({});
        return gLanguage;
    }
    std::string line;
    std::getline(*in, line);
    if (!SetLanguageCode(line)) {
        // SetLanguageCode has already stored the default here. An empty code comes from an empty
        // line or a leading blank, which these tests tell apart from a refused character; getline
        // has removed any '\n'.
        NoteDefault(line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '\r'
                ? "gives no language code on its first line"
                : "gives a language code of other characters than letters, digits, '_' and '-'");
    } else if (!vfs->Open(AppResources::ManifestPath().c_str())) {
        // A damaged code (cut short, mistyped) names a language the game has no files for.
        const std::string code = gLanguage;
        SetLanguageCode({});
        // If the code was "en" already, the reset changes nothing and no fallback is logged.
        if (code != gLanguage)
            NoteDefault("names the language \"" + code + "\", which has no localized files");
    }
    return gLanguage;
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
