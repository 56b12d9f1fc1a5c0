/*
 * Reads widget prototypes from XML, completes them from their base prototypes and hands them to a
 * widget factory. Read builds the tree, because ReadProps calls the virtual ReadProp, which calls
 * Read again for each nested "Widget". Resolve then fills the open values and must run before
 * CreateWidget, since the type itself may be inherited.
 */
#include "velk/framework/gui/GuiProto.h"

#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/resources/ResSection.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/gui/WidgetFactory.h"
#include "velk/framework/widgets/Widget.h"

namespace Tesk::Gui {

bool Proto::Resolve(VFS::ResLoadContext& context)
{
    Props::Resolve(context);
    if (resolveCount > 1)
        return true;
    // Props::Resolve has cleared the mark, so it is set again: a base or child that names this
    // prototype as its own base is then refused by FindBase.
    mResolving = true;
    if (!proto.empty()) {
        const PropsPtr found = FindBase(context, proto, "base prototype");
        // The id may belong to a plain property set, which the cast turns into null, so nothing is
        // inherited from it.
        if (auto* baseProto = dynamic_cast<Proto*>(found.get())) {
            // The base goes first so that values it inherits itself are passed on as well.
            baseProto->Resolve(context);
            InheritFrom(*baseProto);
        }
    }
    // The inherited children are the base's own objects, resolved with it already.
    for (const ProtoPtr& child : children)
        child->Resolve(context);
    mResolving = false;
    return true;
}

bool Proto::Read(VFS::IOArchive& archive)
{
    sourceName = archive.GetName();
    archive.SerializeAttribInt("idx", idx);
    archive.SerializeAttribString("props", baseName);
    if (archive.Attrib("pos"))
        VFS::SerializeValue(archive.GetValueStream(), pos);
    if (archive.Attrib("size"))
        VFS::SerializeValue(archive.GetValueStream(), size);
    archive.SerializeAttribString("text", text);
    archive.SerializeAttribString("type", type);
    archive.SerializeAttribString("proto", proto);
    finger = static_cast<std::uint8_t>(archive.SerializeTriState("finger", finger));
    disable = static_cast<std::uint8_t>(archive.SerializeTriState("disable", disable));
    visible = static_cast<std::uint8_t>(archive.SerializeTriState("visible", visible));
    drawframe = static_cast<std::uint8_t>(archive.SerializeTriState("drawframe", drawframe));
    fillback = static_cast<std::uint8_t>(archive.SerializeTriState("fillback", fillback));
    ReadProps(archive);
    return true;
}

bool Proto::ReadProp(VFS::IOArchive& archive)
{
    if (!archive.IsSection("Widget"))
        return Props::ReadProp(archive);
    ProtoPtr child = new Proto;
    children.push_back(child);
    return child->Read(archive);
}

void Proto::InheritFrom(const Proto& from)
{
    if (!base)
        base = from.base;
    // Merged keys land in this prototype's own set, so Find meets them before those of its base
    // property set.
    properties.Merge(from.properties);
    if (idx == -1)
        idx = from.idx;
    // A pair counts as open only when both numbers are -1; a position of (-1, 5) is kept whole.
    if (pos[0] == -1 && pos[1] == -1) {
        pos[0] = from.pos[0];
        pos[1] = from.pos[1];
    }
    if (size[0] == -1 && size[1] == -1) {
        size[0] = from.size[0];
        size[1] = from.size[1];
    }
    if (text.empty())
        text = from.text;
    if (type.empty())
        type = from.type;
    // No is a given value: a flag set to 0 stays 0 even if the base says 1, and only 2 is
    // replaced.
    for (auto [own, inherited] : { std::pair { &finger, from.finger }, { &disable, from.disable },
             { &visible, from.visible }, { &fillback, from.fillback }, { &drawframe, from.drawframe } }) {
        if (*own == NotGiven)
            *own = inherited;
    }
    // The pointers are copied, not the children, so a change to an inherited child shows in every
    // prototype that shares it.
    children.insert(children.end(), from.children.begin(), from.children.end());
}

boost::any Proto::GetValue()
{
    // The box must hold exactly a ProtoPtr, the type FindBase asks for.
    return ProtoPtr(this);
}

bool Proto::Load(VFS::ResLoadContext& context)
{
    Resolve(context);
    return true;
}

std::shared_ptr<Fw::Widget> Proto::CreateWidget(WidgetWrapper* parent)
{
    WidgetFactory* factory = WidgetFactory::Find(type);
    return factory != nullptr ? factory->Create(*this, parent) : nullptr;
}

} // namespace Tesk::Gui
