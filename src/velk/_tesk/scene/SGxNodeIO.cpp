/*
 * Reads a scene file's elements into a tree of scene graph nodes. Load goes through "SceneGraph"
 * in order: the "Resources" element, then one root element, read by way of LoadChildNode and
 * LoadNode, which picks the loader by element name. A loader makes the element's own node, if it
 * has one, and passes it to LoadNodeAttribs, which wraps it in one link node after another as
 * attributes ask for them. The loaders recurse and share an SGxNodeLoadingContext, which carries
 * the running absolute position, the enclosing groups, the cache slots, the open elements and the
 * postponed animations. Those animations are bound by BindDeferredAnimas only once the whole tree
 * exists, because their paths may lead to nodes read later.
 */
#include "velk/_tesk/scene/SGxNodeIO.h"

#include "velk/_tesk/anima/AutoplayAnima.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/particles/ParticleSystemDefinition.h"
#include "velk/_tesk/particles/ParticleSystemFile.h"
#include "velk/_tesk/particles/SGxPSys.h"
#include "velk/_tesk/resources/ResKinds.h"
#include "velk/_tesk/scene/SGxPrimitive.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/scene/SGxSound.h"
#include "velk/_tesk/scene/SGxSprite.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/image/ImageLib.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

namespace VFS {

namespace {

using Tesk::SGxNodePtr;

// Flag for LoadNodeAttribs, passed by the loaders that read their children after their attributes.
// It makes WrapAnima queue the binding instead of binding to a subtree that is still empty.
constexpr unsigned kDeferredAnima = 1;
// The most points "clip.poly" takes; further numbers are ignored.
constexpr int kMaxClipPoints = 128;
// An ellipse read from a file gets at most this many segments per quarter turn.
constexpr int kMaxEllipseSegments = 1024;

// How many numbers an attribute read into T holds, and whether they are whole; none for text.
template <class T> struct NumberShape {
    static constexpr int count = 0;
    static constexpr bool whole = false;
};
template <> struct NumberShape<float> {
    static constexpr int count = 1;
    static constexpr bool whole = false;
};
template <std::size_t N> struct NumberShape<float[N]> {
    static constexpr int count = int(N);
    static constexpr bool whole = false;
};
template <std::size_t N> struct NumberShape<std::int32_t[N]> {
    static constexpr int count = int(N);
    static constexpr bool whole = true;
};
template <> struct NumberShape<Tesk::Color> {
    static constexpr int count = 4;
    static constexpr bool whole = true;
};

// Beyond this a number of a scene file (a position, a size, a visibility, a time) is a damaged one.
constexpr double kFarNumber = 1.0e6;

// What is wrong with the first `count` items of text (separated by blanks or commas) as numbers
// within kFarNumber, each starting with its number; empty when nothing is. A shorter list is the
// transfer's own business.
std::string NumbersFault(const std::string& text, int count, bool whole)
{
    constexpr std::string_view kSeparators = " \t\r\n,";
    const std::string_view all(text);
    int index = 0;
    // Each round starts on a character that is no separator, so an item is never empty. With count
    // 4, "10, 20 30" runs three rounds and has no fault; items past count are not looked at.
    for (std::size_t start = all.find_first_not_of(kSeparators);
         start != std::string_view::npos && index < count;
         start = all.find_first_not_of(kSeparators, start), ++index) {
        // For the last item find_first_of gives npos, which std::min turns into the text's length.
        const std::size_t end = std::min(all.find_first_of(kSeparators, start), all.size());
        std::string_view item = all.substr(start, end - start);
        start = end;
        // std::from_chars refuses a leading plus, so "+5" is read as "5". The sign is kept in
        // "+-5" and "++5", which therefore still fail as no number.
        if (item.front() == '+' && item.size() > 1 && item[1] != '-' && item[1] != '+') {
            item.remove_prefix(1);
        }
        // A unit may follow the number ("90d"); an exponent counts, so that "1e9" is far.
        double value = 0;
        const auto [stop, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // std::from_chars also accepts "inf" and "nan", hence the test for a finite value. A
        // number too large for a double, such as "1e999", sets error and is reported here rather
        // than as far out of range.
        const bool read = error == std::errc() && stop != item.data() && std::isfinite(value);
        if (!read) {
            return "item " + std::to_string(index + 1) + " \"" + std::string(item) + "\" is not a "
                + (whole ? "whole" : "decimal") + " number";
        }
        // The limit itself is allowed: 1000000 and -1000000 pass, 1000001 does not.
        if (std::fabs(value) > kFarNumber) {
            return "item " + std::to_string(index + 1) + " \"" + std::string(item) + "\" is far out of range";
        }
    }
    return {};
}

// Reads the attribute into value when it is present (what cannot be read keeps value's default).
// Numbers that are words or far out of range are reported, and the attribute counts as absent,
// unless the reader bounds each value itself (boundedByReader): then it is read all the same.
template <class T>
bool ReadAttrib(IOArchive& archive, const char* name, T& value, bool boundedByReader = false)
{
    // Only types with a NumberShape get the text check; for any other type the block is dropped at
    // compile time.
    if constexpr (NumberShape<T>::count > 0) {
        std::string text;
        if (!archive.SerializeAttribString(name, text)) {
            return false;
        }
        const std::string fault = NumbersFault(text, NumberShape<T>::count, NumberShape<T>::whole);
        if (!fault.empty()) {
            std::string where = ShownPath(archive.GetName());
            if (archive.GetSectionLine() > 0) {
                where += " (line " + std::to_string(archive.GetSectionLine()) + ")";
            }
            Tesk::LogContentError(where + ": " + archive.GetSectionName() + " " + name + " \"" + text + "\": "
                + fault + (boundedByReader ? "; it is kept within bounds" : "; the attribute is ignored"));
            if (!boundedByReader) {
                return false;
            }
        }
    }
    // The value stream is asked for without a name, so the attribute has to be selected here,
    // directly before the read.
    if (!archive.Attrib(name)) {
        return false;
    }
    // Numbers were checked above, with the reader's own rules (fewer items than the value holds
    // are allowed): the archive's own check would tell the same fault again, or a short list.
    SerializeValue(archive.GetValueStream(), value);
    return true;
}

std::string ElementName(const IOArchive& archive)
{
    return archive.GetSectionName();
}

// The alignment letters of "align": absent gives defaultFlags; otherwise the first ten letters
// of the text, from 16 (centred): l, r, t, b set bits 0 to 3, c clears bit 4.
int ReadAlign(IOArchive& archive, int defaultFlags)
{
    std::string letters;
    if (!archive.SerializeAttribString("align", letters)) {
        return defaultFlags;
    }
    // "lt" gives 16 + 1 + 4 = 21 and "ltc" gives 5. An empty text that is present gives 16, not
    // defaultFlags. Unknown letters change nothing but do count towards the ten.
    int flags = 16;
    for (std::size_t i = 0; i < letters.size() && i < 10 && letters[i] != '\0'; ++i) {
        // std::tolower is undefined for negative values, which a plain char outside ASCII can
        // have; hence the cast.
        switch (std::tolower(static_cast<unsigned char>(letters[i]))) {
        case 'l':
            flags |= 1;
            break;
        case 'r':
            flags |= 2;
            break;
        case 't':
            flags |= 4;
            break;
        case 'b':
            flags |= 8;
            break;
        case 'c':
            flags &= ~16;
            break;
        default:
            break;
        }
    }
    return flags;
}

// Fills record from the element's path and id attributes and then from each of its child
// elements (read by the record's own reader; the element's own path and id stay when a child
// names none), and loads it from the scene file's folder. A failure is logged naming the resource,
// the element and the scene file.
bool LoadElementResource(IOArchive& archive, BaseRes& record, const char* pathAttribute,
    const char* idAttribute, const SGxNodeLoadingContext& context, const std::string& kind)
{
    archive.SerializeAttribString(pathAttribute, record.path);
    archive.SerializeAttribString(idAttribute, record.id);
    // Copies of the element's own values, because the child's reader below works on the same
    // record and may leave these fields empty.
    const std::string id = record.id;
    const std::string path = record.path;
    {
        // The scope closes before the resource is loaded, so that the archive is back on the
        // element itself when the message below names it and when the caller goes on to read its
        // attributes.
        SectionScope child(archive);
        for (bool more = child.EnterNextChild(); more; more = child.NextChild()) {
            record.Serialize(archive);
            if (record.id.empty()) {
                record.id = id;
            }
            if (record.path.empty()) {
                record.path = path;
            }
        }
    }
    // Relative paths count from the scene file's folder, and an id is looked up through the
    // context's resource map.
    ResLoadContext load(context.resMap, archive.GetBaseDir());
    if (record.Load(load)) {
        return true;
    }
    const std::string text = "The " + kind + " \"" + (record.id.empty() ? record.path : record.id)
        + "\" of the \"" + ElementName(archive) + "\" element in " + archive.GetName()
        + " could not be loaded";
    // A picture file is reported as one, so that a file that another user of it named already is
    // not reported again.
    if (kind == "image" && record.id.empty() && !record.path.empty() && record.path.front() != '!')
        ImageLib::ReportImageDamage(VFS::Normalize(record.path, load.baseDir), "could not be loaded", text);
    else
        Tesk::LogContentError(text);
    return false;
}

// Whether node is one of the elements whose subtree is still being read: fetching it from the
// cache there would make it its own descendant.
bool IsOpen(const SGxNodeLoadingContext& context, const Tesk::SGxNode* node)
{
    // Compares addresses, so it finds a node only by the same pointer that OpenScope was given:
    // the outermost link of an element, not the nodes inside it.
    return std::find(context.open.begin(), context.open.end(), node) != context.open.end();
}

// Keeps node among the open elements while its children are read.
class OpenScope {
public:
    // The list works as a stack: scopes must end in the reverse order of their making, which local
    // variables in the recursive loaders ensure. It gives no ownership here, so the node has to be
    // held by the caller.
    OpenScope(SGxNodeLoadingContext& context, const Tesk::SGxNode* node)
        : mContext(context)
    {
        mContext.open.push_back(node);
    }
    ~OpenScope() { mContext.open.pop_back(); }
    // A copy would remove a second entry when it ends, and so drop an enclosing element from the
    // list.
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;

private:
    SGxNodeLoadingContext& mContext;
};

// Declared ahead because kElements needs their addresses, while LoadGroup in turn needs the table.
SGxNodePtr LoadGroup(IOArchive& archive, SGxNodeLoadingContext& context);
SGxNodePtr LoadNodeElement(IOArchive& archive, SGxNodeLoadingContext& context);
SGxNodePtr LoadAnimaCtrl(IOArchive& archive, SGxNodeLoadingContext& context);
SGxNodePtr LoadUserProps(IOArchive& archive, SGxNodeLoadingContext& context);
SGxNodePtr LoadPSystem(IOArchive& archive, SGxNodeLoadingContext& context);
SGxNodePtr LoadXSprite(IOArchive& archive, SGxNodeLoadingContext& context);
SGxNodePtr LoadText(IOArchive& archive, SGxNodeLoadingContext& context);
SGxNodePtr LoadPrimitive(IOArchive& archive, SGxNodeLoadingContext& context);
SGxNodePtr LoadSoundSource(IOArchive& archive, SGxNodeLoadingContext& context);

struct ElementKind {
    const char* name;
    SGxNodePtr (*load)(IOArchive&, SGxNodeLoadingContext&);
};

// The single list of known elements: LoadNode dispatches through it and LoadGroup uses it to
// decide whether to go on. A new element needs a loader of this signature and a row here.
constexpr ElementKind kElements[] = {
    { "Group", LoadGroup },
    { "Node", LoadNodeElement },
    { "AnimaCtrl", LoadAnimaCtrl },
    { "UserProps", LoadUserProps },
    { "PSystem", LoadPSystem },
    { "XSprite", LoadXSprite },
    { "Text", LoadText },
    { "Primitive", LoadPrimitive },
    { "SoundSource", LoadSoundSource },
};

// Null for an unknown name. The callers treat that differently: LoadGroup stops reading the group,
// LoadNode logs it and makes no node.
const ElementKind* FindElementKind(const IOArchive& archive)
{
    for (const ElementKind& kind : kElements) {
        if (archive.IsSection(kind.name)) {
            return &kind;
        }
    }
    return nullptr;
}

SGxNodePtr LoadGroup(IOArchive& archive, SGxNodeLoadingContext& context)
{
    // Tested before the push, so no more than kMaxGroups groups are open at once and this early
    // return leaves the stack balanced.
    if (context.groups.size() >= SGxNodeLoadingContext::kMaxGroups) {
        Tesk::LogContentError("\"Group\" elements nested deeper than "
            + std::to_string(SGxNodeLoadingContext::kMaxGroups) + " levels in " + archive.GetName()
            + ": the deeper group is left out");
        return nullptr;
    }
    Tesk::SGxVecGroupPtr group(new Tesk::SGxVecGroup);
    // Must come before the attributes and children are read: an "AnimaCtrl" inside finds its
    // target group by its place in this stack.
    context.groups.push_back(group.get());
    // Attributes come first so that the group's position is already in context.absolutePosition
    // when the children are read. The result is the outermost link around the group, or the group
    // itself when no attribute made one; children are still added to group, not to result.
    SGxNodePtr result = LoadNodeAttribs(archive, group, context, nullptr, kDeferredAnima);
    {
        const OpenScope open(context, result.get());
        SectionScope child(archive);
        for (bool more = child.EnterNextChild(); more; more = child.NextChild()) {
            // Looked up before LoadNode so that an unknown name ends the group, whereas a known
            // element that yields no node, such as a group nested too deep, is skipped and its
            // siblings are still read.
            if (!FindElementKind(archive)) {
                Tesk::LogContentError("Unknown element \"" + ElementName(archive) + "\" in a group of "
                    + archive.GetName() + ": it and the elements after it are left out");
                break;
            }
            if (SGxNodePtr node = LoadNode(archive, context)) {
                group->AddChild(std::move(node));
            }
        }
    }
    // Matches the push above. Any return put between the two would leave a closed group on the
    // stack and shift the levels that LoadAnimaCtrl counts.
    context.groups.pop_back();
    return result;
}

// A "Node" has no node of its own: its attributes make a chain of links, and its one child hangs
// below the innermost. With "pos" and "vis" the result is visibility, then position, then the
// child.
SGxNodePtr LoadNodeElement(IOArchive& archive, SGxNodeLoadingContext& context)
{
    Tesk::SGxLinkPtr innermost;
    // Comes before the child is read, so that this element's position counts for the child. Both
    // head and innermost stay null when no attribute makes a link.
    SGxNodePtr head = LoadNodeAttribs(archive, nullptr, context, &innermost, kDeferredAnima);
    // Open from here: its own "cash.set" may already have stored it.
    const OpenScope open(context, head.get());
    SGxNodePtr child;
    int slot = -1;
    archive.SerializeAttribInt("cash.get", slot);
    // An absent attribute leaves -1, and any slot outside the cache counts as empty, so the child
    // element is read instead.
    SGxNodePtr cached
        = slot >= 0 && slot < SGxNodeLoadingContext::kCacheSlots ? context.cache[slot] : nullptr;
    if (cached && IsOpen(context, cached.get())) {
        Tesk::LogContentError("\"cash.get\" " + std::to_string(slot) + " in " + archive.GetName()
            + " names the element itself or one that encloses it: the child element is read instead");
        cached = nullptr;
    }
    // The slot keeps its own reference, so several elements can take the same node and share it in
    // the tree. The element's own child is then not read.
    if (cached) {
        child = std::move(cached);
    } else {
        // The result is not needed: when no child can be read, child stays null and the links are
        // returned with nothing below them.
        LoadChildNode(archive, child, context);
    }
    // Without links there is nothing to hang the child on, so the child itself stands for the
    // element.
    if (!innermost) {
        return child;
    }
    innermost->child = std::move(child);
    return head;
}

// Binds an animation file to a node elsewhere in the enclosing groups, named by "slot". On any
// failure link stays null and the element adds only the links its other attributes make.
SGxNodePtr LoadAnimaCtrl(IOArchive& archive, SGxNodeLoadingContext& context)
{
    boost::intrusive_ptr<Tesk::SGxAnimaControl> link;
    std::string path;
    std::string slot;
    archive.SerializeAttribString("path", path);
    const bool activated = archive.Attrib("activated"); // by presence, whatever its text
    archive.SerializeAttribString("slot", slot);
    std::shared_ptr<Tesk::AnimaContainer> container;
    if (path.empty()) {
        Tesk::LogContentError("\"AnimaCtrl\" without \"path\" in " + archive.GetName());
    } else if (LoadAnimaContainer(archive, path, container)) {
        // Asked of the control now, while the binding itself waits for BindDeferredAnimas. The
        // queued entry below has play 0, so that function does not start it.
        if (activated && container->control) {
            container->control->QueueBoundAnimas();
        }
        // Index of the innermost enclosing group; each "../" goes one group outwards. With three
        // groups open, "../../a" goes from level 2 to level 0 and leaves "a". With one group open,
        // "../a" gives -1 and is reported, as is any slot outside all groups.
        int level = static_cast<int>(context.groups.size()) - 1;
        std::string rest = slot;
        while (rest.starts_with("../")) {
            rest.erase(0, 3);
            --level;
        }
        // Tests slot and not rest: a slot of just "../" is valid and leaves an empty path, which
        // BindDeferredAnimas takes as the group itself.
        if (slot.empty()) {
            Tesk::LogContentError(
                "\"AnimaCtrl\" of \"" + path + "\" without \"slot\" in " + archive.GetName());
        } else if (level < 0) {
            Tesk::LogContentError("The slot \"" + slot + "\" of \"AnimaCtrl\" in " + archive.GetName()
                + " climbs out of the groups that enclose it");
        } else {
            link = new Tesk::SGxAnimaControl;
            // The path is looked up later because it may name a node that comes after this element
            // in the group.
            context.deferred.push_back({ rest, container, link, context.groups[level], 0 });
        }
    }
    // No kDeferredAnima here: the element has no children to wait for, so its own "anima" can be
    // bound at once.
    return LoadNodeAttribs(archive, link, context, nullptr, 0);
}

SGxNodePtr LoadUserProps(IOArchive& archive, SGxNodeLoadingContext& context)
{
    boost::intrusive_ptr<Tesk::SGxUserProps> link(new Tesk::SGxUserProps);
    AnyProps::ReadTyped(link->props, archive);
    return LoadNodeAttribs(archive, link, context, nullptr, 0);
}

SGxNodePtr LoadPSystem(IOArchive& archive, SGxNodeLoadingContext& context)
{
    std::string path;
    archive.SerializeAttribString("path", path);
    // The path is written without its extension and counts from the scene file's folder.
    const std::string file = Normalize(path, archive.GetBaseDir()) + ".xml";
    std::string error;
    const std::unique_ptr<Tesk::particle_system_definition> definition = Tesk::LoadParticleSystemDefinition(
        file, "", ResLoadContext(context.resMap, archive.GetBaseDir()), error);
    SGxNodePtr node;
    if (definition) {
        Tesk::emitter_shape& shape = *definition->emitter.shape;
        const TVector2<float> half = shape.GetHalfSize();
        // "bounds" is a full size while the shape gives half sizes. A list cut short keeps the
        // shape's own value: with a half size of 10 by 5, "40" gives 40 by 10.
        float bounds[2] = { 2 * half.x, 2 * half.y };
        if (ReadAttrib(archive, "bounds", bounds)) {
            // Must happen before SGxPSys is built from the definition below.
            shape.SetSize({ bounds[0], bounds[1] });
        }
        node = new Tesk::SGxPSys(*definition, { 0, 0 }, 0, { 0, 0 });
    } else {
        Tesk::LogContentError(error + " (a \"PSystem\" of " + archive.GetName() + ")");
    }
    // With no definition node is null here, and only links from other attributes can come back.
    return LoadNodeAttribs(archive, node, context, nullptr, 0);
}

SGxNodePtr LoadXSprite(IOArchive& archive, SGxNodeLoadingContext& context)
{
    Tesk::SGxSpritePtr sprite(new Tesk::SGxSprite);
    ImageRes record;
    // When the image cannot be loaded the sprite stays in the tree without one, so the element's
    // position, name and cache slot still work.
    if (LoadElementResource(archive, record, "image_path", "image.id", context, "image")) {
        sprite->SetImage(record.image);
    }
    return LoadNodeAttribs(archive, sprite, context, nullptr, 0);
}

SGxNodePtr LoadText(IOArchive& archive, SGxNodeLoadingContext& context)
{
    Tesk::SGxTextPtr text(new Tesk::SGxText({}, 5));
    // 5 is the left and top bits without the 16, the same as "ltc" in the file.
    text->flags = ReadAlign(archive, 5);
    archive.SerializeAttribInt("maxwidth", text->maxWidth);
    ReadAttrib(archive, "color", text->color);
    // The attribute wins; the text inside the element is read only when there is no "text"
    // attribute.
    if (!archive.SerializeAttribString("text", text->text) && archive.Tag()) {
        SerializeValue(archive.GetValueStream(), text->text);
    }
    return LoadNodeAttribs(archive, text, context, nullptr, 0);
}

SGxNodePtr LoadPrimitive(IOArchive& archive, SGxNodeLoadingContext& context)
{
    Tesk::Color color = Tesk::Color::White;
    ReadAttrib(archive, "color", color);
    std::int32_t rect[4] = { 0, 0, 0, 0 };
    const bool hasRect = ReadAttrib(archive, "rect", rect);
    float ellipse[3] = { 0, 0, 0 };
    // Bounded by the reader: a bad number is logged, but the ellipse is still made, with its
    // segment count limited below.
    const bool hasEllipse = ReadAttrib(archive, "elli", ellipse, true);
    SGxNodePtr node;
    if (hasEllipse) {
        // Truncated like a cast, but a huge, negative or non-numeric count cannot overflow.
        const float segments
            = std::isnan(ellipse[2]) ? 0.0f : std::clamp(ellipse[2], 0.0f, float(kMaxEllipseSegments));
        // A count of 12.7 becomes 12, 5000 becomes 1024 and -3 becomes 0. NaN is caught separately
        // because std::clamp would let it through and casting it to int is undefined. An ellipse
        // takes precedence over a rect.
        node = new Tesk::SGxEllipse(
            { ellipse[0], ellipse[1] }, static_cast<int>(segments), Velk::PackColor(color), 0);
    } else if (hasRect) {
        node = new Tesk::SGxRect(rect[0], rect[1], rect[2], rect[3], Velk::PackColor(color), 0, 0);
    }
    // With neither "elli" nor "rect" node is null, so only the links of other attributes are
    // returned.
    return LoadNodeAttribs(archive, node, context, nullptr, 0);
}

SGxNodePtr LoadSoundSource(IOArchive& archive, SGxNodeLoadingContext& context)
{
    Tesk::SGxSoundPtr sound(new Tesk::SGxSound);
    sound->looped = archive.SerializeFlag("looped", sound->looped);
    ReadAttrib(archive, "autofade", sound->fadeOut);
    SoundRes record;
    // On failure the sound node is kept, with its source as it was constructed.
    if (LoadElementResource(archive, record, "path", "id", context, "sound")) {
        sound->source = record.sound;
    }
    return LoadNodeAttribs(archive, sound, context, nullptr, 0);
}

// "autoplay": the head's play control waits delay seconds, then says play.
Tesk::SGxLinkPtr WrapAutoplay(IOArchive& archive, const SGxNodePtr& head, float delay)
{
    // One control serves the animation, the container and the returned link. The container is gone
    // after this function; the link carries the control on.
    Tesk::AnimaControlPtr control(new Tesk::AnimaControl(0, 0, ClampMode::Const, ClampMode::Const));
    Tesk::AbstractAnimaPtr anima(new Tesk::AutoplayAnima(*control, delay));
    if (head) {
        Tesk::AnimaContainer container;
        container.control = control;
        container.animas.push_back({ "./PlayControl", anima });
        container.name = "the \"autoplay\" of " + archive.GetName();
        // Binds to the head before the new link goes around it. Without a head nothing is bound,
        // but the link is still made.
        container.Bind(*head);
    }
    return new Tesk::SGxAnimaControl(head, control);
}

// "anima" (started) or "animactrl" (left stopped) with the container file path. Deferred: bound
// and started once the whole tree exists. Null when no link is made.
Tesk::SGxLinkPtr WrapAnima(IOArchive& archive, const SGxNodePtr& head, const std::string& path, bool start,
    SGxNodeLoadingContext& context, unsigned flags)
{
    std::shared_ptr<Tesk::AnimaContainer> container;
    if (!LoadAnimaContainer(archive, path, container)) {
        return nullptr;
    }
    if (flags & kDeferredAnima) {
        boost::intrusive_ptr<Tesk::SGxAnimaControl> link(new Tesk::SGxAnimaControl(head));
        // The empty path means head itself. The link enters the tree now without a control and
        // gets one from BindDeferredAnimas.
        context.deferred.push_back({ "", container, link, head, 1 });
        return link;
    }
    // Bound at once, as the subtree is complete. With no head or no control the caller's chain
    // stays unchanged.
    Tesk::AnimaControlPtr control = head ? container->Bind(*head) : nullptr;
    if (!control) {
        return nullptr;
    }
    if (start) {
        control->Play();
    }
    return new Tesk::SGxAnimaControl(head, control);
}

} // namespace

bool Load(IOArchive& archive, SGxNodePtr& out, ResMap* resMap)
{
    {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "\n  Load( " << archive.GetName() << ", Tesk::SGxNodePtr& )";
    }
    // Serves as both the message and the sign of failure: an empty text after the block means the
    // scene was read.
    std::string failure;
    {
        SectionScope scene(archive, "SceneGraph");
        ResSection resources(nullptr);
        SGxNodeLoadingContext context(resMap);
        SGxNodePtr root;
        // The order of these tests is the order of the file: each step runs only if the one before
        // it succeeded, and the root is whatever element comes after "Resources".
        if (!scene) {
            failure = "no \"SceneGraph\" element";
        } else if (!resources.Load(archive, "Resources")) {
            failure = "its \"Resources\" element is missing or holds a resource that cannot be read";
        } else if (!LoadChildNode(archive, root, context)) {
            failure = "no root node follows \"Resources\"";
        } else {
            // Has to run while context still exists, since the list of bindings ends with it. The
            // caller's pointer is set only after this, and keeps its old value on every failure.
            BindDeferredAnimas(context);
            out = root;
        }
    }
    Debug::TraceScope trace(__FILE__, __LINE__);
    if (!failure.empty()) {
        Debug::GetTraceStream() << " Failed\n";
        Tesk::LogContentError("Can't load the scene file " + archive.GetName() + ": " + failure);
        return false;
    }
    Debug::GetTraceStream() << " OK\n";
    return true;
}

SGxNodePtr LoadNode(IOArchive& archive, SGxNodeLoadingContext& context)
{
    const ElementKind* kind = FindElementKind(archive);
    if (!kind) {
        Tesk::LogContentError("Unknown element \"" + ElementName(archive) + "\" in " + archive.GetName()
            + ": it makes no node");
        return nullptr;
    }
    // An element's position applies to its own subtree only. If the parent stands at (100, 0, 0)
    // and this element has "pos" 10 0 0, its children count from 110; putting back 100 lets the
    // next sibling start from the parent again.
    const Vector3 saved = context.absolutePosition;
    SGxNodePtr node = kind->load(archive, context);
    context.absolutePosition = saved;
    return node;
}

// Reads only the first child element. Returns false both when there is none and when it makes no
// node; out is then left untouched.
bool LoadChildNode(IOArchive& archive, SGxNodePtr& out, SGxNodeLoadingContext& context)
{
    SectionScope child(archive);
    if (!child.EnterNextChild()) {
        return false;
    }
    SGxNodePtr node = LoadNode(archive, context);
    if (!node) {
        return false;
    }
    out = std::move(node);
    return true;
}

SGxNodePtr LoadNodeAttribs(IOArchive& archive, SGxNodePtr node, SGxNodeLoadingContext& context,
    Tesk::SGxLinkPtr* innermost, unsigned flags)
{
    // Each link made below goes around the current head, so the order of these blocks fixes the
    // nesting: "color", "pos" and "name" together give name, position, colour, node. Moving a
    // block changes what lies inside what. The node may be null, and without attributes it is
    // returned as it came.
    SGxNodePtr head = std::move(node);
    bool first = true;
    // Makes link the new head; the first link made is the innermost.
    auto wrap = [&](const Tesk::SGxLinkPtr& link) {
        head = link;
        // The innermost link is the one whose child LoadNodeElement fills in later.
        if (first && innermost) {
            *innermost = link;
        }
        first = false;
    };

    std::string text;
    if (archive.SerializeAttribString("font.id", text)) {
        // The link is made even without a resource map, with a null font.
        wrap(new Tesk::SGxFont(head, context.resMap ? context.resMap->GetFont(text.c_str()) : nullptr));
    }
    Tesk::Color color = Tesk::Color::White;
    if (ReadAttrib(archive, "color", color)) {
        wrap(new Tesk::SGxColor(head, color));
    }
    float angle = 0;
    if (ReadAttrib(archive, "rot", angle)) {
        // The angle is in radians by now, as std::cos and std::sin expect.
        wrap(new Tesk::SGx2dScreenOri(head, std::cos(angle), std::sin(angle)));
    }
    float scale[2] = { 1, 1 };
    if (ReadAttrib(archive, "scale", scale)) {
        wrap(new Tesk::SGx2dScreenScale(head, scale[0], scale[1]));
    }
    // Only one position counts: "global_pos" first, then "pos", then "screen_pos". Items left out
    // of the list stay 0.
    float position[3] = { 0, 0, 0 };
    Vector3& absolute = context.absolutePosition;
    if (ReadAttrib(archive, "global_pos", position)) {
        // A link's position is relative to its parent, so the parent's absolute position is taken
        // off: with the parent at (100, 50, 0), "120 50 0" gives a link of (20, 0, 0). This must
        // be worked out before absolute is overwritten. The running sum holds positions only;
        // rotation and scale do not enter it.
        wrap(new Tesk::SGxPosition(
            head, position[0] - absolute.x, position[1] - absolute.y, position[2] - absolute.z));
        absolute = Vector3(position[0], position[1], position[2]);
    } else if (ReadAttrib(archive, "pos", position) || ReadAttrib(archive, "screen_pos", position)) {
        wrap(new Tesk::SGxPosition(head, position[0], position[1], position[2]));
        absolute = Vector3(absolute.x + position[0], absolute.y + position[1], absolute.z + position[2]);
    }
    float visibility = 1;
    if (ReadAttrib(archive, "vis", visibility)) {
        wrap(new Tesk::SGxVisibility(head, visibility));
    }
    boost::intrusive_ptr<Tesk::SGxClip> clip;
    // Read directly and not with ReadAttrib, because the number of items is open here.
    if (archive.Attrib("clip.poly")) {
        // A read that fails counts as the last item but leaves it untouched: the NaN left there
        // (never the result of a read) marks it, and only whole points are taken.
        float numbers[2 * kMaxClipPoints];
        std::fill(std::begin(numbers), std::end(numbers), std::numeric_limits<float>::quiet_NaN());
        int read = archive.GetValueStream().Float(numbers, 2 * kMaxClipPoints);
        if (read > 0 && std::isnan(numbers[read - 1])) {
            --read;
        }
        // Integer division drops a number without a partner: nine numbers give four points. Seven
        // give three, fewer than the four needed, and no polygon clip is made.
        const int count = read / 2;
        if (count >= 4) {
            std::vector<TVector2<float>> polygon;
            for (int i = 0; i < count; ++i) {
                polygon.emplace_back(numbers[2 * i], numbers[2 * i + 1]);
            }
            // This rectangle stays unless a valid "clip.rect" replaces it below.
            clip = new Tesk::SGxClip(head, { 0, 0, -1, -1 }, std::move(polygon));
            wrap(clip);
        }
    }
    std::int32_t rect[4] = { 0, 0, 0, 0 };
    // A rectangle without a positive width and height is ignored. Together with "clip.poly" it
    // goes into the same link, so an element gets one clip node at most.
    if (ReadAttrib(archive, "clip.rect", rect) && rect[2] > 0 && rect[3] > 0) {
        if (!clip) {
            clip = new Tesk::SGxClip(head);
            wrap(clip);
        }
        clip->clipRect = { rect[0], rect[1], rect[2], rect[3] };
    }
    float delay = 0;
    if (ReadAttrib(archive, "autoplay", delay)) {
        wrap(WrapAutoplay(archive, head, delay));
    }
    // "animactrl" is tried first; when it is present "anima" is not read. The binding gets the
    // chain made so far, so links for "reject.pos" and "name" lie outside it.
    const bool controlOnly = archive.SerializeAttribString("animactrl", text);
    if (controlOnly || archive.SerializeAttribString("anima", text)) {
        if (Tesk::SGxLinkPtr link = WrapAnima(archive, head, text, !controlOnly, context, flags)) {
            wrap(link);
        }
    }
    float reject[3] = { 1, 1, 1 };
    // All ones is the same as leaving the attribute out, so no link is made for it.
    if (ReadAttrib(archive, "reject.pos", reject) && (reject[0] != 1 || reject[1] != 1 || reject[2] != 1)) {
        wrap(new Tesk::SGxProps(head, Tesk::SGxProps::FlagScalePosition, reject[0], reject[1], reject[2]));
    }
    if (archive.SerializeAttribString("name", text)) {
        wrap(new Tesk::SGxName(head, text));
    }
    int slot = -1;
    // Last, so that the slot holds the complete chain with every link above. A later element with
    // the same number replaces it; -1, the default, stores nothing.
    archive.SerializeAttribInt("cash.set", slot);
    if (slot >= 0 && slot < SGxNodeLoadingContext::kCacheSlots) {
        context.cache[slot] = head;
    }
    return head;
}

bool LoadAnimaContainer(
    IOArchive& archive, const std::string& path, std::shared_ptr<Tesk::AnimaContainer>& out)
{
    const std::string file = Normalize(path, archive.GetBaseDir()) + ".xml";
    MP* files = MP::Instance();
    const IStreamPtr stream = files ? files->Open(file.c_str()) : nullptr;
    if (!stream) {
        static bool silenced = false;
        Tesk::ReportContentAssert("inp", &silenced, __FILE__, __LINE__,
            path + " (animation file " + file + " named in " + archive.GetName() + " does not open)");
        return false;
    }
    LoaderXml loader(stream, file);
    // Checked before any reading, so that a damaged file yields its own error text and no
    // container.
    if (loader.HasError()) {
        Tesk::LogContentError(loader.GetErrorText());
        return false;
    }
    ReadAnimaContainerNode(loader, out, "Anima.Container");
    // Success is judged by out alone, so the caller must pass an empty pointer: one still holding
    // an older container would count as success.
    return out != nullptr;
}

bool BindDeferredAnimas(SGxNodeLoadingContext& context)
{
    // Goes from last to first. An element queues its own binding before its children queue theirs,
    // so animations deeper in the tree are bound before those of the elements around them.
    for (auto binding = context.deferred.rbegin(); binding != context.deferred.rend(); ++binding) {
        // The root is null when WrapAnima had no head yet to bind to.
        if (!binding->root || !binding->container) {
            continue;
        }
        Tesk::SGxNode* node
            = binding->path.empty() ? binding->root.get() : binding->root->FindByPath(binding->path);
        // A wrong slot costs only its own binding; the rest of the list is still handled.
        if (!node) {
            Tesk::LogContentError(
                "The slot \"" + binding->path + "\" of " + binding->container->name + " names no node");
            continue;
        }
        Tesk::AnimaControlPtr control = binding->container->Bind(*node);
        // The link has been in the tree since its element was read; this gives it its control.
        binding->link->control = control;
        if (binding->play == 1 && control) {
            control->Play();
        }
    }
    // Keeps a second call from binding the same entries again, and releases the references they
    // hold.
    context.deferred.clear();
    return true;
}

} // namespace VFS
