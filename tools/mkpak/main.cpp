// mkpak: packs a folder into a zip archive for the game.
//
//   mkpak <folder> <out.pak> [--prefix P] [--exclude DIR]... [--password-file F | --password-env VAR]
//
// The password is read from a file or an environment variable, never from the command line, where
// every user of the machine could read it in the process list. It is never printed.

#include "velk/_tesk/vfs/PakBuilder.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: mkpak <folder> <out.pak> [--prefix P] [--exclude DIR]... "
                               "[--password-file F | --password-env VAR]\n";

int Usage(const std::string& problem)
{
    std::cerr << "mkpak: " << problem << "\n" << kUsage;
    return 2;
}

// The file's content without one trailing line end, so that a password file written by an editor
// or `echo` gives the password itself.
bool ReadPasswordFile(const std::string& path, std::string& password)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    password.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!password.empty() && password.back() == '\n')
        password.pop_back();
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    VFS::PakOptions options;
    std::string passwordFile;
    std::string passwordEnv;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--prefix" && hasValue)
            options.prefix = argv[++i];
        else if (arg == "--exclude" && hasValue)
            options.exclude.emplace_back(argv[++i]);
        else if (arg == "--password-file" && hasValue)
            passwordFile = argv[++i];
        else if (arg == "--password-env" && hasValue)
            passwordEnv = argv[++i];
        else if (arg.starts_with("--password"))
            return Usage(
                "the password is not taken on the command line: use --password-file or --password-env");
        else if (arg.starts_with("--"))
            return Usage("unknown or incomplete option " + arg);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2)
        return Usage("expected a folder and an output file");
    if (!passwordFile.empty() && !passwordEnv.empty())
        return Usage("give either --password-file or --password-env, not both");

    if (!passwordFile.empty()) {
        if (!ReadPasswordFile(passwordFile, options.password)) {
            std::cerr << "mkpak: cannot read the password file " << passwordFile << "\n";
            return 1;
        }
        if (options.password.empty()) {
            std::cerr << "mkpak: the password file " << passwordFile << " is empty\n";
            return 1;
        }
    } else if (!passwordEnv.empty()) {
        const char* value = std::getenv(passwordEnv.c_str());
        if (value == nullptr || *value == '\0') {
            std::cerr << "mkpak: the environment variable " << passwordEnv << " is not set or empty\n";
            return 1;
        }
        options.password = value;
    }

    std::string error;
    if (!VFS::BuildPak(positional[0], positional[1], options, error)) {
        std::cerr << "mkpak: " << error << "\n";
        return 1;
    }
    return 0;
}
