#pragma once

#include "velk/core/GCRefable.h"

#include <boost/intrusive_ptr.hpp>
#include <deque>
#include <set>
#include <string>

class HintPoint;
using HintPointPtr = boost::intrusive_ptr<HintPoint>;
using HintPointDeque = std::deque<HintPointPtr>;

// One thing a hint can show: a named spot on the screen with a kind that selects how the hint
// effect presents it and a priority (larger is more urgent). Built by the object collectors for
// each hint search and shared by the candidate lists.
class HintPoint : public Tesk::GCRefable {
public:
    enum Kind {
        kPlain = 0, // not shown by itself; may be the second point of a two-point hint
        kJump = 1,
        kTarget = 2,
        kObject = 3,
        kTwoPoints = 4, // take an item, use it on the object
    };

    // The rectangle is given as centre x, centre y, width and height.
    HintPoint(const std::string& name, int centreX, int centreY, int width, int height, bool flag);

    virtual int GetPriority() const { return mPriority; }
    // Whether the point can be shown by itself.
    virtual bool HasKind() const { return mKind != kPlain; }
    // Looks up the point's second point among the candidates; plain points have none.
    virtual void ResolveSecond(const HintPointDeque& candidates);
    // Stores the second point in out and returns true for two-point hints; plain points leave
    // out alone and return false.
    virtual bool GetSecond(HintPointPtr& out) const;
    // Adds the names of the open container popups passed on the way to the point.
    virtual void CollectNames(std::set<std::string>& names) const;

    const std::string& GetName() const { return mName; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    // Shifts the rectangle (a popup level's points are made in level coordinates).
    void Move(float dx, float dy)
    {
        mX += dx;
        mY += dy;
    }
    int GetKind() const { return mKind; }
    void SetKind(int kind) { mKind = kind; }
    bool GetFlag() const { return mFlag; }
    const std::set<std::string>& GetContainers() const { return mNames; }
    // The open container popups passed on the way to the point; their count is its priority.
    void SetContainers(const std::set<std::string>& names, int count)
    {
        mNames = names;
        mPriority = count;
    }
    int GetOwnPriority() const { return mPriority; }
    void SetPriority(int priority) { mPriority = priority; }

private:
    std::string mName;
    float mX;
    float mY;
    float mWidth;
    float mHeight;
    int mKind = kPlain;
    bool mFlag;
    std::set<std::string> mNames;
    int mPriority = 0;
};
