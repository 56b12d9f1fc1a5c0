/*
 * Builds the files and lookups a resource test needs: a colour becomes PNG bytes, and those, like
 * manifests and other content, pass through Write into the log's temporary folder.
 */
#include "support/ResourceFixtures.h"

#include "support/ImageFixtures.h"

#include <png.h>

namespace TestSupport {

std::string SolidPngBytes(int width, int height, std::uint32_t argb)
{
    PngFixture f { width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {} };
    // PNG stores red, green, blue, alpha, while argb has alpha on top: 0x80FF0000 goes in as FF 00
    // 00 80.
    for (int i = 0; i < width * height; ++i)
        f.rows.insert(f.rows.end(),
            { std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb),
                std::uint8_t(argb >> 24) });
    return WritePngBytes(f);
}

boost::any FixedResMap::Get(const char* id)
{
    // Counted before the lookup, so ids without a value count too; those return an empty any.
    ++asked[id];
    const auto found = values.find(id);
    return found == values.end() ? boost::any() : found->second;
}

ResourceWorkspace::ResourceWorkspace(const std::string& logName)
    : log(logName)
{
}

std::string ResourceWorkspace::Write(const std::string& relative, const std::string& content) const
{
    return log.Dir().Write(relative, content);
}

std::string ResourceWorkspace::WritePng(
    const std::string& relative, int width, int height, std::uint32_t argb) const
{
    return Write(relative, SolidPngBytes(width, height, argb));
}

std::string ResourceWorkspace::Folder() const
{
    return log.Dir().Str() + "/";
}

std::string ResourceWorkspace::WriteManifest(const std::string& relative, const std::string& sections) const
{
    return Write(relative,
        "<ResourceManifest>\n<Resources id=\"Setup\"><SetDefaults path=\"" + Folder() + "\"/></Resources>\n"
            + sections + "</ResourceManifest>\n");
}

} // namespace TestSupport
