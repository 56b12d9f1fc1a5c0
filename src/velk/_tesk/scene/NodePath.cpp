/*
 * Resolves textual paths to nodes of a scene tree and binds animation tracks to node parameters.
 * FindByPath runs a visitor whose cursor shrinks as names and words match on the way down, and
 * which groups, names and parameter links put back on the way up. SGxNodeAnimaHost then compares a
 * parameter word with the kind of each node it visits and adds the track to that node's animator.
 * Tracks whose values do not suit the node directly go in through FrameAnima or
 * PositionTrackWrapper, which read the original track on demand.
 */
#include "velk/_tesk/scene/NodePath.h"

#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/scene/SGxSound.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/core/TextUtils.h"

#include <algorithm>

namespace Tesk {

namespace {

// Whether text begins with word, ASCII case ignored, over the word's length.
bool StartsWithWord(std::string_view text, std::string_view word)
{
    // A prefix test only: "Framer.Crossfade" also begins with "Framer". Callers that need a whole
    // word check what follows themselves.
    return text.size() >= word.size() && EqualNoCase(text.substr(0, word.size()), word);
}

void ConsumeSlash(std::string_view& cursor)
{
    if (!cursor.empty() && cursor.front() == '/') {
        cursor.remove_prefix(1);
    }
}

bool IsCrossfadeDisabled()
{
    // Crossfading stays enabled when there are no application properties or the key is absent.
    const Velk::AppProps* props = GetAppProps();
    return props && props->Get<bool>("DisableCrossfade", false);
}

} // namespace

SGxNode* SGxNode::FindByPath(std::string& path, int& depthLimit)
{
    SGxNodeFindHelper finder(path, depthLimit);
    Accept(finder);
    depthLimit -= finder.depth;
    // param is set only together with found, so a path that names nothing comes back empty.
    path = finder.param;
    return finder.found;
}

void SGxNodeFindHelper::VisitLink(SGxLink& link)
{
    if (!found) {
        SGxLimitedVisitor::VisitLink(link);
    }
}

void SGxNodeFindHelper::Visit(SGxGroup& node)
{
    if (found) {
        return;
    }
    // The word is optional: with "Group/Position" or plain "Position" the children see "Position".
    // If nothing is left of the path, the group itself is the match. The cursor is restored so
    // that the group's siblings are tried with the same text.
    const std::string_view saved = cursor;
    if (StartsWithWord(cursor, "Group")) {
        cursor.remove_prefix(5);
    }
    ConsumeSlash(cursor);
    if (cursor.empty()) {
        found = &node;
        param = "Group";
    } else {
        node.ForEachChild(*this);
    }
    cursor = saved;
}

void SGxNodeFindHelper::VisitParameterLink(SGxLink& link, std::string_view word)
{
    if (found) {
        return;
    }
    // Works like the group: "Position/Diffuse" passes "Diffuse" on to the child, while a word that
    // does not match leaves the text for the child to try. An already empty cursor matches too, so
    // a path ending in a name resolves to the first group or parameter link below it.
    const std::string_view saved = cursor;
    if (StartsWithWord(cursor, word)) {
        cursor.remove_prefix(word.size());
    }
    ConsumeSlash(cursor);
    if (cursor.empty()) {
        found = &link;
        param = word;
    } else {
        VisitLink(link);
    }
    cursor = saved;
}

void SGxNodeFindHelper::Visit(SGxName& node)
{
    if (found || cursor.empty()) {
        return;
    }
    const std::string_view name = node.name;
    // The name must end the path or be followed by a slash, so a node named "Menu" does not take
    // "Menu2". A name that does not match closes off its whole subtree.
    if (!StartsWithWord(cursor, name) || (cursor.size() > name.size() && cursor[name.size()] != '/')) {
        return;
    }
    const std::string_view saved = cursor;
    cursor.remove_prefix(name.size());
    ConsumeSlash(cursor);
    VisitLink(node);
    cursor = saved;
}

void SGxNodeFindHelper::Visit(SGxSprite& node)
{
    if (!found && StartsWithWord(cursor, "Framer")) {
        found = &node;
        // The whole rest is kept, not just "Framer", so that "Framer.Crossfade" can still be told
        // apart when a track is bound.
        param = cursor;
    }
}

void SGxNodeFindHelper::Visit(SGxSound& node)
{
    if (found) {
        return;
    }
    // Consumed for good: the nodes visited after this one see the rest without "Sound/".
    if (StartsWithWord(cursor, "Sound")) {
        cursor.remove_prefix(5);
        ConsumeSlash(cursor);
        if (cursor.empty()) {
            found = &node;
            param = "Sound";
            return;
        }
    }
    if (StartsWithWord(cursor, "PlayControl") || StartsWithWord(cursor, "Volume")
        || StartsWithWord(cursor, "Pan")) {
        found = &node;
        param = cursor;
    }
}

void SGxNodeAnimaHost::Bind(AbstractAnimatorPtr& animator, AbstractAnima& track)
{
    if (!animator) {
        animator = new AbstractAnimator;
    }
    animator->Add(track);
    // Marks the track as bound; the visits test this pointer first, so no later node takes it as
    // well.
    anima = nullptr;
}

void SGxNodeAnimaHost::ReportTypeMismatch()
{
    // One flag for all hosts, not one per host or parameter.
    static bool reported = false;
    ReportContentAssert("!\"RTNEVER\"", &reported, __FILE__, __LINE__,
        "An animation track of the wrong type for \"" + param + "\" is not bound");
}

template <class T>
void SGxNodeAnimaHost::BindOrDescend(SGxLink& link, AbstractAnimatorPtr& animator, std::string_view word)
{
    if (!anima) {
        return;
    }
    if (StartsWithWord(param, word)) {
        if (anima->IsValueType(typeid(T))) {
            Bind(animator, *anima);
            return;
        }
        // The track is still unbound here, so the walk goes on and a node below may take it.
        ReportTypeMismatch();
    }
    VisitLink(link);
}

void SGxNodeAnimaHost::VisitLink(SGxLink& link)
{
    if (anima) {
        SGxSimpleVisitor::VisitLink(link);
    }
}

void SGxNodeAnimaHost::Visit(SGxColor& node)
{
    BindOrDescend<Color>(node, node.animator, "Diffuse");
}

void SGxNodeAnimaHost::Visit(SGxVisibility& node)
{
    BindOrDescend<float>(node, node.animator, "Visibility");
}

void SGxNodeAnimaHost::Visit(SGx2dScreenOri& node)
{
    BindOrDescend<float>(node, node.animator, "Rotation");
}

void SGxNodeAnimaHost::Visit(SGx2dScreenScale& node)
{
    BindOrDescend<TVector2<float>>(node, node.animator, "Scale");
}

void SGxNodeAnimaHost::Visit(SGxPosition& node)
{
    if (!anima) {
        return;
    }
    if (StartsWithWord(param, "Position")) {
        if (anima->IsValueType(typeid(Vector3))) {
            Bind(node.animator, *anima);
            return;
        }
        // A 2-D track cannot write a Vector3, so a wrapper that fills in x and y is bound in its
        // place.
        if (anima->IsValueType(typeid(TVector2<float>))) {
            AbstractAnimaPtr wrapper(new PositionTrackWrapper(anima));
            Bind(node.animator, *wrapper);
            return;
        }
        ReportTypeMismatch();
    }
    VisitLink(node);
}

void SGxNodeAnimaHost::Visit(SGxSound& node)
{
    if (!anima) {
        return;
    }
    if (StartsWithWord(param, "PlayControl")) {
        if (anima->IsValueType(typeid(PlayableActionId))) {
            Bind(node.playAnimator, *anima);
        }
    } else if (StartsWithWord(param, "Pan")) {
        if (anima->IsValueType(typeid(float))) {
            Bind(node.panAnimator, *anima);
        }
    } else if (StartsWithWord(param, "Volume")) {
        if (anima->IsValueType(typeid(float))) {
            Bind(node.volumeAnimator, *anima);
        }
    }
}

void SGxNodeAnimaHost::Visit(SGxSprite& node)
{
    if (!anima) {
        return;
    }
    boost::intrusive_ptr<FramerWrapper> wrapper;
    {
        const SGxSpriteParamAccum accum(node);
        if (accum.framer) {
            // A wrapper from an earlier binding is reused, so further tracks join its animator and
            // its kind stays as first chosen. A framer of any other kind is taken off the sprite
            // to make way for a new wrapper.
            wrapper = dynamic_cast<FramerWrapper*>(accum.framer.get());
            if (!wrapper) {
                node.RemoveParam(accum.framer);
            }
        }
    }
    if (!wrapper) {
        if (StartsWithWord(param, "Framer.Crossfade") && !IsCrossfadeDisabled()) {
            wrapper = new CrossfadeFramerWrapper;
        } else {
            wrapper = new FramerWrapper;
        }
        node.AddParam(wrapper);
    }
    if (anima->IsValueType(typeid(float))) {
        // Plain floats are frame numbers and need turning into frame pairs; a FrameToFrame track
        // already delivers pairs.
        AbstractAnimaPtr frames(new FrameAnima(anima, wrapper->celCount));
        Bind(wrapper->animator, *frames);
    } else if (anima->IsValueType(typeid(FrameToFrame))) {
        Bind(wrapper->animator, *anima);
    } else {
        ReportTypeMismatch();
    }
}

FrameAnima::FrameAnima(AbstractAnimaPtr floatTrack, int celCount)
    : source(std::move(floatTrack))
    , frameCount(celCount)
{
    lastPlaying = source->lastPlaying;
    SetControl(source->GetControl());
    // Keys 2, 5, 3 on 10 cels give first 2 and a count of min(4, 8) = 4, frames 2..5; on 5 cels
    // the count drops to 3. Without float keys the range is all cels from 0.
    const auto* keys = dynamic_cast<const AnimaFloatKeyFramed*>(source.get());
    if (keys && !keys->values.empty()) {
        const auto [lowest, highest] = std::minmax_element(keys->values.begin(), keys->values.end());
        first = static_cast<int>(*lowest);
        frameCount = std::min(static_cast<int>(*highest) - first + 1, celCount - first);
    }
}

void FrameAnima::GetValue(FrameToFrame& value)
{
    // Starts at the first frame in case the source writes no value.
    float v = static_cast<float>(first);
    source->GetValueUntyped(&v);
    const int b = static_cast<int>(v);
    // No cels, or a first frame beyond the last one; the modulo below needs a positive count.
    if (frameCount <= 0) {
        value = { first, first, 0 };
        return;
    }
    const auto wrap = [this](int n) {
        const int r = n % frameCount;
        return first + (r < 0 ? r + frameCount : r);
    };
    // With first 2 and a count of 4, v = 5.25 gives { 5, 2, 0.25 }: the last frame blends into the
    // first. The correction in wrap keeps numbers below first in range, so -1 becomes 3, frame 5.
    value = { wrap(b - first), wrap(b - first + 1), v - static_cast<float>(b) };
}

PositionTrackWrapper::PositionTrackWrapper(AbstractAnimaPtr vec2Track)
    : source(std::move(vec2Track))
{
    lastPlaying = source->lastPlaying;
    // Runs this class's own override, which passes the control to source, so source has to be set
    // before this call.
    SetControl(source->GetControl());
}

void PositionTrackWrapper::GetValue(Vector3& value)
{
    // Seeded with the present x and y, so they survive if the track writes nothing.
    TVector2<float> xy(value.x, value.y);
    source->GetValueUntyped(&xy);
    value.x = xy.x;
    value.y = xy.y;
}

void PositionTrackWrapper::SetControl(AnimaControl* newControl)
{
    // The wrapped track first: unbinding may release this wrapper's last reference.
    const AbstractAnimaPtr wrapped = source;
    wrapped->SetControl(newControl);
    AbstractAnima::SetControl(newControl);
}

} // namespace Tesk
