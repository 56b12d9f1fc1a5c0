#pragma once

#include "velk/_tesk/anima/Anima.h"
#include "velk/_tesk/properties/AnyProperties.h"
#include "velk/_tesk/scene/SGxContext.h"
#include "velk/_tesk/scene/Vectors.h"
#include "velk/core/Color.h"
#include "velk/core/GCRefable.h"
#include "velk/framework/font/Font.h"

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

namespace Velk {
class RenderInterface;
}

// The scene graph: a tree of reference-counted nodes held by intrusive pointers. Groups hold any
// number of children, links exactly one child (and change the drawing context or carry data for
// what lies below them), leaves draw or play. All work on a tree is done by visitors: a node's only
// traversal is Accept, which calls the visitor's operation for the node's kind.
//
// A node may sit in several trees at once (it is shared, not copied). Value fields of the links
// are plain public data that game code reads and writes directly. Main thread only; the
// location-loading thread builds trees before the main thread sees them.

namespace Tesk {

class SGxVisitor;
class SGxNode;
using SGxNodePtr = boost::intrusive_ptr<SGxNode>;

class SGxNode : public GCRefable {
public:
    // Node paths descend at most this many links below the node they start from.
    static constexpr int kDefaultDepthLimit = 15;

    SGxNode() = default;
    SGxNode(const SGxNode&) = delete;
    SGxNode& operator=(const SGxNode&) = delete;

    // Calls the visitor's operation for this node's kind; a plain node is a generic leaf.
    virtual void Accept(SGxVisitor& visitor);

    // Resolves a slash-separated path of names and parameter words below this node. path receives
    // the parameter name of the match and depthLimit is reduced by the links the walk entered.
    // Null when the path names nothing.
    SGxNode* FindByPath(std::string& path, int& depthLimit);
    SGxNode* FindByPath(const std::string& path);
    // The node the path resolves to, then the first node of kind T in it (itself included).
    // Instances exist for SGxUserProps, SGxVisibility, SGxPosition, SGxColor, SGxText and
    // SGxAnimaControl.
    template <class T> T* Find(const std::string& path, int depthLimit = kDefaultDepthLimit);
};

// A link: exactly one child, which may be null.
class SGxLink : public SGxNode {
public:
    explicit SGxLink(SGxNodePtr childNode = nullptr)
        : child(std::move(childNode))
    {
    }
    void Accept(SGxVisitor& visitor) override;

    SGxNodePtr child;
};

// The transient link through which a group hands each child to a visitor.
class SGxLinkDummy final : public SGxLink { };

// Game code's own data on a subtree.
class SGxUserProps : public SGxLink {
public:
    explicit SGxUserProps(SGxNodePtr childNode = nullptr)
        : SGxLink(std::move(childNode))
    {
    }
    void Accept(SGxVisitor& visitor) override;

    AnyProperties props;
};

// Scales the translation of the drawing context (bit 0 of flags) by fx, fy, fz.
class SGxProps : public SGxLink {
public:
    enum : int { FlagScalePosition = 1 };

    explicit SGxProps(SGxNodePtr childNode = nullptr, int flagBits = 0, float x = 1, float y = 1, float z = 1)
        : SGxLink(std::move(childNode))
        , flags(flagBits)
        , fx(x)
        , fy(y)
        , fz(z)
    {
    }
    void Accept(SGxVisitor& visitor) override;

    int flags;
    float fx;
    float fy;
    float fz;
};

// Carries the anima control of the animations bound below it.
class SGxAnimaControl : public SGxLink {
public:
    explicit SGxAnimaControl(SGxNodePtr childNode = nullptr, AnimaControlPtr animaControl = nullptr)
        : SGxLink(std::move(childNode))
        , control(std::move(animaControl))
    {
    }
    void Accept(SGxVisitor& visitor) override;

    AnimaControlPtr control;
};

// Names the subtree for node paths.
class SGxName : public SGxLink {
public:
    SGxName(SGxNodePtr childNode, std::string nodeName)
        : SGxLink(std::move(childNode))
        , name(std::move(nodeName))
    {
    }
    void Accept(SGxVisitor& visitor) override;

    std::string name;
};

// Clips the subtree to a screen rectangle (negative width: no rectangle, which also lifts an
// enclosing one) and carries a clip polygon in the link's own coordinates.
class SGxClip : public SGxLink {
public:
    explicit SGxClip(SGxNodePtr childNode = nullptr, const Fw::TRect<int>& rect = { 0, 0, -1, -1 },
        std::vector<TVector2<float>> polygon = {})
        : SGxLink(std::move(childNode))
        , clipRect(rect)
        , clipPolygon(std::move(polygon))
    {
    }
    void Accept(SGxVisitor& visitor) override;

    Fw::TRect<int> clipRect;
    std::vector<TVector2<float>> clipPolygon;
};

// Scales the subtree.
class SGx2dScreenScale : public SGxLink {
public:
    explicit SGx2dScreenScale(SGxNodePtr childNode = nullptr, const TVector2<float>& value = { 1, 1 })
        : SGxLink(std::move(childNode))
        , scale(value)
    {
    }
    SGx2dScreenScale(SGxNodePtr childNode, float sx, float sy)
        : SGx2dScreenScale(std::move(childNode), TVector2<float>(sx, sy))
    {
    }
    void Accept(SGxVisitor& visitor) override;
    // Runs the animator for dt seconds; a produced value becomes the scale.
    virtual void Animate(float dt);

    TVector2<float> scale;
    AbstractAnimatorPtr animator; // TVector2<float> values; null until an anima is bound
};

// Turns the subtree; the angle is kept as its cosine and sine.
class SGx2dScreenOri : public SGxLink {
public:
    explicit SGx2dScreenOri(SGxNodePtr childNode = nullptr, float cosine = 1, float sine = 0)
        : SGxLink(std::move(childNode))
        , c(cosine)
        , s(sine)
    {
    }
    void Accept(SGxVisitor& visitor) override;
    // Runs the animator (angles in radians) for dt seconds and stores cos and sin of a produced angle.
    virtual void Animate(float dt);

    float c;
    float s;
    AbstractAnimatorPtr animator; // float values
};

// Moves the subtree; z is added to the depth.
class SGxPosition : public SGxLink {
public:
    explicit SGxPosition(SGxNodePtr childNode = nullptr, const Vector3& value = {})
        : SGxLink(std::move(childNode))
        , position(value)
    {
    }
    SGxPosition(SGxNodePtr childNode, float x, float y, float z)
        : SGxPosition(std::move(childNode), Vector3(x, y, z))
    {
    }
    void Accept(SGxVisitor& visitor) override;
    virtual void Animate(float dt);

    Vector3 position;
    AbstractAnimatorPtr animator; // Vector3 values
};

// Sets the font of the texts below it.
class SGxFont : public SGxLink {
public:
    explicit SGxFont(SGxNodePtr childNode = nullptr, Fw::FontPtr fontValue = nullptr)
        : SGxLink(std::move(childNode))
        , font(std::move(fontValue))
    {
    }
    void Accept(SGxVisitor& visitor) override;

    std::string name; // empty unless game code sets it
    Fw::FontPtr font; // may be null
};

// Multiplies the colour of the subtree.
class SGxColor : public SGxLink {
public:
    explicit SGxColor(SGxNodePtr childNode = nullptr, const Color& value = Color::White)
        : SGxLink(std::move(childNode))
        , color(value)
    {
    }
    void Accept(SGxVisitor& visitor) override;
    virtual void Animate(float dt);

    Color color;
    AbstractAnimatorPtr animator; // Color values
};

// Fades the subtree: 1 fully visible, 0 hidden (the subtree is then skipped altogether).
class SGxVisibility : public SGxLink {
public:
    explicit SGxVisibility(SGxNodePtr childNode = nullptr, float value = 1)
        : SGxLink(std::move(childNode))
        , visibility(value)
    {
    }
    void Accept(SGxVisitor& visitor) override;
    virtual void Animate(float dt);

    float visibility;
    AbstractAnimatorPtr animator; // float values
};

class SGxGroup : public SGxNode {
public:
    void Accept(SGxVisitor& visitor) override;
    // Hands every child to the visitor through a link, so that the visitor may replace the child or
    // remove it (set it to null).
    virtual void ForEachChild(SGxVisitor& visitor) = 0;
};

class SGxVecGroup : public SGxGroup {
public:
    SGxVecGroup() = default;
    // Visits the children in order, each through one transient SGxLinkDummy; children nulled
    // through it are erased after the pass, the others keeping their order.
    void ForEachChild(SGxVisitor& visitor) override;

    void AddChild(SGxNodePtr node);
    // Removes every occurrence; returns how many there were.
    int RemoveChild(const SGxNode* node);
    void Clear();
    bool Contains(const SGxNode* node) const;
    int GetChildCount() const { return static_cast<int>(children.size()); }
    const std::vector<SGxNodePtr>& GetChildren() const { return children; }

private:
    std::vector<SGxNodePtr> children;
};

// A leaf that game code draws.
class SGxUserNode : public SGxNode {
public:
    void Accept(SGxVisitor& visitor) override;
    virtual void Render(Velk::RenderInterface& renderer, const SGxContext& context) = 0;
    virtual void Update(float) { }
    virtual bool IsDrawable() { return true; }
    // Where the leaf lies below its parent's origin; z adds to the depth it is sorted by.
    virtual Vector3 GetPosition() { return {}; }
};

using SGxLinkPtr = boost::intrusive_ptr<SGxLink>;
using SGxVecGroupPtr = boost::intrusive_ptr<SGxVecGroup>;
using SGxPositionPtr = boost::intrusive_ptr<SGxPosition>;

} // namespace Tesk
