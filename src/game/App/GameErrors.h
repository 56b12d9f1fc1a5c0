#pragma once

#include <string>
#include <vector>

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
    // Lists a content error of which the player was told already in another report (a second
    // damaged file of a pack whose damage was shown): the log and "error_list.txt", without a box.
    static void ListError(const std::string& text);
    // Reports an image file that does not decode whole or cannot be used (the image loader's damage
    // report, the text naming the file and saying the reason): once per file and application run,
    // since a picture may be loaded again and again.
    static void ReportDamagedImage(
        const std::string& file, const std::string& reason, const std::string& text);
    // Why the picture at path did not load, for the error a content author reads: the reason its
    // loader gave (HeldImageReports::TakeAll), or, when the loader gave none on this thread,
    // whether the file is there at all.
    static std::string PictureFault(const std::string& path, const std::string& loaderReason);

    // While one lives, the damage reports of the image loader on its thread are held in it: a
    // caller that reports a picture it could not load in its own words (with what that costs the
    // player) takes them, so that the player gets one box. What is not taken is reported when it
    // goes. Being the loading thread's own, it needs no lock.
    class HeldImageReports {
    public:
        HeldImageReports();
        ~HeldImageReports();
        HeldImageReports(const HeldImageReports&) = delete;
        HeldImageReports& operator=(const HeldImageReports&) = delete;

        // Logs the reports held so far, counts their files and picture as reported for the run
        // (later reports of them are dropped), and forgets them; the caller reports picture itself.
        // Returns why picture could not be loaded as the loader reported it, or empty when the
        // loader reported nothing of picture's own file (it is missing, or another thread loaded it).
        std::string TakeAll(const std::string& picture);

    private:
        friend class GameErrors;
        struct Report {
            std::string file;
            std::string reason;
            std::string text;
        };
        std::vector<Report> mReports;
        HeldImageReports* mOuter;
    };

protected:
    ~GameErrors() = default;

private:
    // ReportError, with a box only when mayShow.
    static void Report(const std::string& text, bool quit, bool mayShow);
    // The image file's path as the run's list of reported images keeps it: one key for any spelling.
    static std::string ImageKey(const std::string& file);
    // Counts the image file as reported for the run; false when it was already.
    static bool KeepImageReported(const std::string& file);
};
