#pragma once

#include "velk/_tesk/anima/AnimaKeyFramed.h"
#include "velk/_tesk/scene/SGxVisitor.h"

#include <string>
#include <string_view>

// Node paths: slash-separated names of named links, optionally the word "Group" for a group, and
// at the end a parameter word ("Position", "Diffuse", "Visibility", "Rotation", "Scale",
// "UserProps", "AnimaControl", "Framer", "Framer.Crossfade", "Sound", "PlayControl", "Volume",
// "Pan"). Words and names match without ASCII case. A path resolves to one node and the parameter
// name of the match; animation tracks bind to that parameter.

namespace Tesk {

// The path walk of SGxNode::FindByPath: depth first, children in order, at most `limit` links deep;
// once a node is found no group or link is entered any more.
class SGxNodeFindHelper : public SGxLimitedVisitor {
public:
    SGxNodeFindHelper(std::string_view path, int depthLimit)
        : SGxLimitedVisitor(depthLimit)
        , cursor(path)
    {
    }

    using SGxLimitedVisitor::Visit;

    void Visit(SGxSound& node) override;
    void Visit(SGxSprite& node) override;
    void Visit(SGxUserProps& node) override { VisitParameterLink(node, "UserProps"); }
    void Visit(SGxAnimaControl& node) override { VisitParameterLink(node, "AnimaControl"); }
    void Visit(SGxName& node) override;
    void Visit(SGx2dScreenScale& node) override { VisitParameterLink(node, "Scale"); }
    void Visit(SGx2dScreenOri& node) override { VisitParameterLink(node, "Rotation"); }
    void Visit(SGxPosition& node) override { VisitParameterLink(node, "Position"); }
    void Visit(SGxColor& node) override { VisitParameterLink(node, "Diffuse"); }
    void Visit(SGxVisibility& node) override { VisitParameterLink(node, "Visibility"); }
    void Visit(SGxGroup& node) override;
    void VisitLink(SGxLink& link) override;

    SGxNode* found = nullptr;
    std::string_view cursor; // the part of the path not consumed yet
    std::string param;

private:
    void VisitParameterLink(SGxLink& link, std::string_view word);
};

// Binds one anima to the parameter `param` of the node it visits (and, when that node does not
// take it, of the nodes below): the anima joins the parameter's animator, created on first
// binding. An anima of a type the parameter cannot take reports `!"RTNEVER"` and stays unbound.
class SGxNodeAnimaHost : public SGxSimpleVisitor {
public:
    SGxNodeAnimaHost(std::string parameter, AbstractAnima* animaToBind)
        : param(std::move(parameter))
        , anima(animaToBind)
    {
    }
    SGxNodeAnimaHost(const SGxNodeAnimaHost&) = delete;
    SGxNodeAnimaHost& operator=(const SGxNodeAnimaHost&) = delete;

    using SGxSimpleVisitor::Visit;

    void Visit(SGxSound& node) override;
    void Visit(SGxSprite& node) override;
    void Visit(SGxColor& node) override;
    void Visit(SGxVisibility& node) override;
    void Visit(SGx2dScreenOri& node) override;
    void Visit(SGx2dScreenScale& node) override;
    void Visit(SGxPosition& node) override;
    void VisitLink(SGxLink& link) override;

    std::string param;
    AbstractAnima* anima; // not owned; null once bound

private:
    void Bind(AbstractAnimatorPtr& animator, AbstractAnima& track);
    // Binds a track of type T to the link's animator when param begins with word; otherwise, or
    // when the type does not fit, goes on into the child.
    template <class T>
    void BindOrDescend(SGxLink& link, AbstractAnimatorPtr& animator, std::string_view word);
    void ReportTypeMismatch();
};

// A float track read as frame numbers, presented as frame pairs: from its smallest to its largest
// key value (at most to the last cel), wrapping around.
class FrameAnima : public AnimaOf<FrameToFrame> {
public:
    FrameAnima(AbstractAnimaPtr floatTrack, int celCount);

    void GetValue(FrameToFrame& value) override;
    // Never stored.
    bool Serialize(VFS::IOArchive&) override { return false; }

    AbstractAnimaPtr source;
    int first = 0;
    int frameCount = 0;
};

// A 2-D track driving a position: x and y from the track, z left as it is. Rebinding it rebinds the
// track.
class PositionTrackWrapper : public AnimaOf<Vector3> {
public:
    explicit PositionTrackWrapper(AbstractAnimaPtr vec2Track);

    void GetValue(Vector3& value) override;
    void SetControl(AnimaControl* newControl) override;
    bool Serialize(VFS::IOArchive&) override { return false; }

    AbstractAnimaPtr source;
};

} // namespace Tesk
