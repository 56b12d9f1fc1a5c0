#pragma once

#include "velk/_tesk/scene/SGxVisitor.h"

// The walks of a board anima's branch. Both know only the nodes a board anima is built of
// (positions, turns, scales, colours, visibilities, groups, sprites); any other kind of node is a
// content fault, reported once per walk (a log line; the assertion box in developer mode), and the
// walk does not enter it.

// Finds the absolute position of a sprite below the node it is run on: positions move and turns
// turn what lies below them; scales, colours and visibilities pass the walk on (a scale is not
// applied). A group's children are walked in order until the sprite is found. result stays
// (0, 0, 0) when the walk does not meet the sprite.
class GetPosVisitor : public Tesk::SGxVisitor {
public:
    explicit GetPosVisitor(const Tesk::SGxSprite* target);

    using Tesk::SGxVisitor::Visit;
    void Visit(Tesk::SGxNode&) override { ReportUnknown(); }
    void Visit(Tesk::SGxSound&) override { ReportUnknown(); }
    void Visit(Tesk::SGxPSys&) override { ReportUnknown(); }
    void Visit(Tesk::SGxText&) override { ReportUnknown(); }
    void Visit(Tesk::SGxUserNode&) override { ReportUnknown(); }
    void Visit(Tesk::SGxPrim2d&) override { ReportUnknown(); }
    void Visit(Tesk::SGxUserProps&) override { ReportUnknown(); }
    void Visit(Tesk::SGxProps&) override { ReportUnknown(); }
    void Visit(Tesk::SGxAnimaControl&) override { ReportUnknown(); }
    void Visit(Tesk::SGxName&) override { ReportUnknown(); }
    void Visit(Tesk::SGxClip&) override { ReportUnknown(); }
    void Visit(Tesk::SGxFont&) override { ReportUnknown(); }
    void Visit(Tesk::SGxSprite& node) override;
    void Visit(Tesk::SGxPosition& node) override;
    void Visit(Tesk::SGx2dScreenOri& node) override;
    void Visit(Tesk::SGx2dScreenScale& node) override { VisitChild(node); }
    void Visit(Tesk::SGxColor& node) override { VisitChild(node); }
    void Visit(Tesk::SGxVisibility& node) override { VisitChild(node); }
    void Visit(Tesk::SGxGroup& node) override;
    // The link through which a group hands over each child.
    void Visit(Tesk::SGxLink& node) override { VisitChild(node); }

    bool found = false;
    Vector3 result;

private:
    void VisitChild(Tesk::SGxLink& link);
    void ReportUnknown();

    const Tesk::SGxSprite* mTarget;
    Vector3 mTranslation;
    float mCos = 1.0f;
    float mSin = 0.0f;
    bool mReported = false;
};

// Puts `replacement` in the place of `replaced` along a chain of links: every position, turn,
// scale, colour or visibility whose child is `replaced` gets `replacement` as its child instead.
// Groups are not entered.
class SwapNodeVisitor : public Tesk::SGxVisitor {
public:
    SwapNodeVisitor(const Tesk::SGxNode* replaced, Tesk::SGxNodePtr replacement);

    using Tesk::SGxVisitor::Visit;
    void Visit(Tesk::SGxNode&) override { ReportUnknown(); }
    void Visit(Tesk::SGxSound&) override { ReportUnknown(); }
    void Visit(Tesk::SGxPSys&) override { ReportUnknown(); }
    void Visit(Tesk::SGxText&) override { ReportUnknown(); }
    void Visit(Tesk::SGxUserNode&) override { ReportUnknown(); }
    void Visit(Tesk::SGxPrim2d&) override { ReportUnknown(); }
    void Visit(Tesk::SGxSprite&) override { ReportUnknown(); }
    void Visit(Tesk::SGxUserProps&) override { ReportUnknown(); }
    void Visit(Tesk::SGxProps&) override { ReportUnknown(); }
    void Visit(Tesk::SGxAnimaControl&) override { ReportUnknown(); }
    void Visit(Tesk::SGxName&) override { ReportUnknown(); }
    void Visit(Tesk::SGxClip&) override { ReportUnknown(); }
    void Visit(Tesk::SGxFont&) override { ReportUnknown(); }
    void Visit(Tesk::SGxGroup&) override { ReportUnknown(); }
    void Visit(Tesk::SGxLink&) override { ReportUnknown(); }
    void Visit(Tesk::SGx2dScreenScale& node) override { Swap(node); }
    void Visit(Tesk::SGx2dScreenOri& node) override { Swap(node); }
    void Visit(Tesk::SGxPosition& node) override { Swap(node); }
    void Visit(Tesk::SGxColor& node) override { Swap(node); }
    void Visit(Tesk::SGxVisibility& node) override { Swap(node); }

    int count = 0; // the links changed

private:
    void Swap(Tesk::SGxLink& link);
    void ReportUnknown();

    const Tesk::SGxNode* mReplaced;
    Tesk::SGxNodePtr mReplacement;
    bool mReported = false;
};
