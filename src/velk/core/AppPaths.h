#pragma once

#include <string>

// The application's folders, worked out once at start-up. `main` owns the one record for the whole
// run and publishes it with SetAppPaths; code that needs a folder checks GetAppPaths for null
// first. Written by `main` before any other thread starts, only read afterwards.
class AppPaths {
public:
    // Fills the fields from the process and the command line: companyTitle (only while empty),
    // the executable's path, folder and name, the resource folder ("-ard=cwd" in any letter case
    // selects the working directory) and the user-data folder, which is the per-user data base
    // folder, then companyTitle, each ending in a slash; companyTitle alone when there is no base.
    void Init(int argc, const char* const* argv);

    std::string company; // the maker's name, set by `main` before Init
    std::string title; // the product title, set by `main` before Init
    std::string companyTitle; // company + "/" + title
    std::string exePath; // full path of the running executable
    std::string exeDir; // exePath's folder, with a trailing slash
    std::string exeName; // exePath's file name without extension
    std::string resourceDir; // where loose data files are looked up after the working directory
    std::string userDataDir; // where every written file goes, with a trailing slash
};

// The published record; null before `main` sets it and after `main` clears it.
AppPaths* GetAppPaths();
void SetAppPaths(AppPaths* paths);
