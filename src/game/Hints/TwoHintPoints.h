#pragma once

#include "game/Hints/HintPoint.h"

// The point of a two-step hint: take an item (the second point, found by its name among the
// candidates) and use it on this object.
class TwoHintPoints : public HintPoint {
public:
    TwoHintPoints(const std::string& name, int centreX, int centreY, int width, int height, bool flag = true);

    // The greater of its own and the resolved second point's.
    int GetPriority() const override;
    // Only once the item's point is known.
    bool HasKind() const override { return mSecond != nullptr; }
    // Takes the first candidate named like the item; without one the second point stays.
    void ResolveSecond(const HintPointDeque& candidates) override;
    bool GetSecond(HintPointPtr& out) const override;
    void CollectNames(std::set<std::string>& names) const override;

    const std::string& GetSecondName() const { return mSecondName; }
    void SetSecondName(const std::string& name) { mSecondName = name; }

private:
    std::string mSecondName;
    HintPointPtr mSecond;
};
