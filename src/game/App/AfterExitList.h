#pragma once

#include <string>
#include <vector>

// The files and web addresses that the publisher wants opened when the game ends, read from
// "Publisher/Publisher.xml".
class AfterExitList {
public:
    static constexpr const char* kPublisherFile = "Publisher/Publisher.xml";

    // Appends the values of the attributes "File0", "File1", ... (up to the first missing number)
    // of every "AfterExit" element directly inside "Publisher". An empty value is skipped; a value
    // that names a readable file below resourceFolder is kept as that full path, any other as
    // written. A missing file adds nothing.
    void Read(const std::string& path, const std::string& resourceFolder);

    // Opens every entry with the desktop's default program; only web addresses and existing files
    // inside the game's folders are opened, refusals are logged.
    void OpenAll() const;

    const std::vector<std::string>& GetEntries() const { return mEntries; }

private:
    std::vector<std::string> mEntries;
};
