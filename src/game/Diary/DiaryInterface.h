#pragma once

#include <string>

// What the diary's page widgets and picture stub ask of the diary: open the picture of a clicked
// hot spot, and close it.
class DiaryInterface {
public:
    virtual ~DiaryInterface() = default;

    virtual void ShowImage(const std::string& path) = 0;
    virtual void CloseImage() = 0;
};
