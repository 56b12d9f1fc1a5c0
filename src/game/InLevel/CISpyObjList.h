#pragma once

#include <string>

// The hidden-object list of an i-spy level, read from the level's ISpy.xml. For now it only
// remembers where it was read from; the list comes with the in-level interface.
class CISpyObjList {
public:
    void Load(const std::string& levelDirectory) { mFile = levelDirectory + "ISpy.xml"; }

    std::string mFile;
};
