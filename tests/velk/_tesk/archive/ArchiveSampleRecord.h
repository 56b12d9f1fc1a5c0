/*
 * Supplies a nested record that can be sent through any archive with the same Serialize call.
 * Loading and saving run the same statements, so their order is the layout: first the keys, then
 * the tagged values, then a Children section with one item per child. FilledRecord provides
 * demanding values, and the defaulted comparisons tell whether a copy came back equal, floats
 * included without tolerance.
 */
#pragma once

#include "velk/_tesk/archive/IOArchive.h"

#include <cstdint>
#include <string>
#include <vector>

// A record with one member of every kind the archive protocol moves, serialised by one routine as
// the game's records are. Shared by the archive tests that write, read and dump it.
namespace ArchiveSample {

enum Mode { ModeOff, ModeSlow, ModeFast };

// The names are packed into one literal, each ended by a zero, in the order of the enumerators. A
// new mode needs its name at the matching place and, if it comes last, a new upper bound.
inline const VFS::TheEnumInfo kModeInfo { ModeOff, ModeFast, "off\0slow\0fast\0" };

struct Child {
    std::string id;
    int value = 0;
    float position[2] = { 0.0f, 0.0f };

    bool operator==(const Child& other) const = default;

    // The position alone decides the result; what the two keys report is dropped.
    bool Serialize(VFS::IOArchive& archive)
    {
        archive.SerializeKey("id", id, std::string());
        archive.SerializeKey("value", value, 0);
        archive.Tag("Position");
        return VFS::SerializeValue(archive.GetValueStream(), position);
    }
};

struct Record {
    int count = 0;
    std::uint32_t big = 0;
    std::uint16_t volume = 100;
    float speed = 1.0f;
    bool on = false;
    char letter = 'a';
    std::string name;
    // FilledRecord leaves this at 7, the default given in Serialize, so it shows what happens to a
    // key at its default in an otherwise filled record.
    int same = 7;
    bool flag = false;
    int tri = 2;
    int mode = ModeOff;
    std::string note;
    std::vector<int> list;
    std::int32_t rect[4] = { 0, 0, 0, 0 };
    Tesk::Color color;
    bool done = false;
    std::vector<Child> children;

    bool operator==(const Record& other) const = default;

    bool Serialize(VFS::IOArchive& archive)
    {
        VFS::SectionScope scope(archive, "Record");
        // A section that is not found ends the routine on a load only; a save carries on.
        if (!scope && archive.IsLoading()) {
            return false;
        }
        VFS::ValueIOStream& stream = archive.GetValueStream();
        archive.SerializeKey("count", count, 0);
        archive.SerializeKey("big", big, 0u);
        archive.SerializeKey("volume", volume, std::uint16_t { 100 });
        archive.SerializeKey("speed", speed, 1.0f);
        archive.SerializeKey("on", on, false);
        archive.SerializeKey("letter", letter, 'a');
        archive.SerializeKey("name", name, std::string());
        archive.SerializeKey("same", same, 7);
        flag = archive.SerializeFlag("flag", flag);
        tri = archive.SerializeTriState("tri", tri);
        // No default is passed, so even ModeOff is output. The transfer works on a copy, and mode
        // is left alone when the attribute is absent.
        if (archive.Attrib("mode")) {
            VFS::EnumValueRef ref { &kModeInfo, mode };
            VFS::SerializeValue(stream, ref);
            mode = ref.value;
        }
        archive.Tag("Note");
        archive.SerializeValue(note);
        archive.Tag("List");
        VFS::SerializeValue(stream, list);
        archive.Tag("Rect");
        archive.SerializeValue(rect);
        archive.Tag("Color");
        VFS::SerializeValue(stream, color);
        archive.Tag("Done");
        VFS::SerializeValue(stream, done);

        VFS::SectionScope container(archive, "Children");
        int size = static_cast<int>(children.size());
        // With -1 as the default, the size 0 of an empty list still counts as a value and is
        // output. On a load, a missing or negative size gives no children.
        archive.SerializeKey("size", size, -1);
        if (archive.IsLoading()) {
            children.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        }
        bool all = true;
        for (Child& child : children) {
            VFS::SectionScope item(archive, "Child");
            // The running result comes last in the chain, so one failed child does not keep the
            // later ones from being transferred.
            all = item.Found() && child.Serialize(archive) && all;
        }
        return all;
    }
};

// A record whose every member differs from its default.
inline Record FilledRecord()
{
    Record r;
    r.count = -42;
    // Lies above the signed 32-bit maximum of 2147483647, so a detour through a signed number
    // would show.
    r.big = 4000000000u;
    r.volume = 65535;
    r.speed = -2.25f;
    r.on = true;
    r.letter = 'Z';
    // Mixes markup characters, text that looks like entities, repeated and outer blanks, a tab, a
    // line break and multi-byte UTF-8, which are the parts of a string a text format can most
    // easily alter.
    r.name = " <b>&amp; \"quoted\" 'x' &#x41; \xC3\xBC\xE2\x82\xAC  two  spaces\ttab\nline ";
    r.flag = true;
    r.tri = 0;
    r.mode = ModeFast;
    r.note = "  Caf\xC3\xA9 <tag> & &#x20; \"q\"  x  ";
    r.list = { 3, -1, 2000000 };
    r.rect[0] = 1;
    r.rect[1] = -2;
    r.rect[2] = 300;
    r.rect[3] = 40;
    r.color = Tesk::Color(10, 20, 30, 40);
    r.done = true;
    r.children = { Child { "first", 5, { 0.5f, 100.0f } }, Child { "second", -6, { -1.5f, 1e6f } } };
    return r;
}

} // namespace ArchiveSample
