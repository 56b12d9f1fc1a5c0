/*
 * Gathers the entries to open at the end of the game: Read appends them in document order, and
 * OpenAll passes them on in that order without clearing the list.
 */
#include "game/App/AfterExitList.h"

#include "game/Misc/DataFileReader.h"
#include "velk/core/FileOpenMe.h"
#include "velk/core/Utf8Files.h"

void AfterExitList::Read(const std::string& path, const std::string& resourceFolder)
{
    DataFileReader reader(path);
    if (!reader.Open()) {
        reader.Report("not found: nothing is opened after the game");
        return;
    }
    Fw::XMLElement element;
    while (reader.NextStart(element)) {
        if (element.mValue != "AfterExit" || element.mSection.GetPath() != "Publisher")
            continue;
        // With File0, File1 and File3 present, the gap at 2 ends the search and File3 is not read.
        for (int number = 0;; ++number) {
            const auto found = element.mAttributes.find("File" + std::to_string(number));
            if (found == element.mAttributes.end())
                break;
            const std::string& value = found->second;
            if (value.empty())
                continue;
            const std::string full = resourceFolder + value;
            mEntries.push_back(Utf8Access(full, 4) ? full : value);
        }
    }
}

void AfterExitList::OpenAll() const
{
    for (const std::string& entry : mEntries)
        FileOpenMe(entry, 2);
}
