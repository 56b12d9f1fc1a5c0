#pragma once

#include "velk/framework/gui/GuiProps.h"

#include <boost/any.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Fw {
class Widget;
}

namespace Tesk::Gui {

class WidgetWrapper;

class Proto;
using ProtoPtr = boost::intrusive_ptr<Proto>;

// A widget prototype: which kind of widget to build (type), where (pos, size), with which text and
// flags and child prototypes, plus the properties of its set. A prototype may name a base
// prototype (proto) whose values fill what it leaves open.
class Proto : public Props {
public:
    enum : std::uint8_t { No = 0, Yes = 1, NotGiven = 2 }; // the tri-state flags

    // Resolves the property set, inherits from the base prototype, then resolves the children.
    bool Resolve(VFS::ResLoadContext& context) override;
    // Reads a "Widget" element: its attributes, child prototypes and property elements.
    bool Serialize(VFS::IOArchive& archive) override { return Read(archive); }
    bool Read(VFS::IOArchive& archive);
    // A "Widget" child becomes a child prototype; other elements are properties.
    bool ReadProp(VFS::IOArchive& archive) override;

    // Takes from base what this prototype leaves open: the base set, missing keys, unset values,
    // and the base's children after its own.
    void InheritFrom(const Proto& base);

    // This prototype boxed as a counted pointer.
    virtual boost::any GetValue();
    // Resolve, then true.
    virtual bool Load(VFS::ResLoadContext& context);

    // The live widget tree of this prototype, built by the widget factory of its type (case
    // ignored); empty when no factory matches. parent is the group that receives the widget's
    // commands (may be null). The prototype must outlive the widgets.
    std::shared_ptr<Fw::Widget> CreateWidget(WidgetWrapper* parent);

    int idx = -1;
    int pos[2] = { -1, -1 };
    int size[2] = { -1, -1 };
    std::string text;
    std::string type;
    std::string proto;
    std::uint8_t finger = NotGiven;
    std::uint8_t disable = NotGiven;
    std::uint8_t visible = NotGiven;
    std::uint8_t fillback = NotGiven;
    std::uint8_t drawframe = NotGiven;
    std::vector<ProtoPtr> children;
};

} // namespace Tesk::Gui
