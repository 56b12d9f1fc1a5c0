#pragma once

#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/image/ImageCache.h"

#include <map>
#include <string>
#include <vector>

namespace TestSupport {

// Serves image files to the font code while it lives (installed as the application's image-file
// factory): images registered under a file name, otherwise the file itself loaded as a memory
// image through a shared image cache. Remembers every path asked for.
class TestImageFiles : public Velk::ImageFileFactory {
public:
    TestImageFiles();
    ~TestImageFiles() override;
    TestImageFiles(const TestImageFiles&) = delete;
    TestImageFiles& operator=(const TestImageFiles&) = delete;

    // Answers requests whose file name is name (any folder, any letter case) with an empty
    // memory image of width × height.
    void AddBlank(const std::string& name, int width, int height);

    void GetImage(Fw::ImagePtr& image, const std::string& path, bool* loaded) override;

    std::vector<std::string> requests;

private:
    class MemoryImages : public Velk::ImageFactory {
    public:
        Fw::ImagePtr CreateImage() override;
    };

    MemoryImages mMemoryImages;
    Velk::SharedImagesCash mCache;
    std::map<std::string, Fw::ImagePtr> mBlanks; // by lower-case file name
    Velk::ImageFileFactory* mPrevious;
};

// Makes memory images for system fonts while it lives (installed as the application's
// renderer-image factory).
class TestRenderImages : public Velk::RenderImageFactory {
public:
    TestRenderImages();
    ~TestRenderImages() override;
    TestRenderImages(const TestRenderImages&) = delete;
    TestRenderImages& operator=(const TestRenderImages&) = delete;

    Fw::ImagePtr CreateImage() override;

    int created = 0;

private:
    Velk::RenderImageFactory* mPrevious;
};

} // namespace TestSupport
