#pragma once

#include <string>

// The report of a content error, which any part of the game may make without knowing the
// application.
class GameErrors {
public:
    // Reports a content error (a bad attribute, an unknown name in a level file): the text goes to
    // the log and, through the running application, to "error_list.txt" in the user-data folder and, until
    // the player answers anything but OK once, into an OK/Cancel box that asks whether to go on
    // showing errors; with quit the game then ends with the start-up failure's exit code. Any thread: the
    // list is written one report at a time.
    static void ReportError(const std::string& text, bool quit);
    // Reports an image file that does not decode whole (the image loader's damage report): once
    // per file and application run, since a picture may be loaded again and again.
    static void ReportDamagedImage(const std::string& file, const std::string& text);

protected:
    ~GameErrors() = default;
};
