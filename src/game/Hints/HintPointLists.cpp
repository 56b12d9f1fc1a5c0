/*
 * Maintains the candidate list between hint searches, matching points by name. MergeHintPoints
 * first compacts the survivors to the front, then places the fresh points one by one;
 * FilterHintPointsByPriority narrows a list to its most urgent points.
 */
#include "game/Hints/HintPointLists.h"

#include <algorithm>
#include <utility>

namespace {

HintPointDeque::iterator FindByName(HintPointDeque& points, const std::string& name)
{
    return std::find_if(
        points.begin(), points.end(), [&](const HintPointPtr& point) { return point->GetName() == name; });
}

bool Offers(const HintPointDeque& fresh, const std::string& name)
{
    return std::any_of(
        fresh.begin(), fresh.end(), [&](const HintPointPtr& point) { return point->GetName() == name; });
}

} // namespace

void MergeHintPoints(const HintPointDeque& fresh, HintPointDeque& kept)
{
    size_t i = 0;
    size_t end = kept.size();
    while (i < end) {
        if (Offers(fresh, kept[i]->GetName())) {
            ++i;
        } else {
            --end;
            // The swapped-in point is unchecked, so i stays put. With A B C D and B no longer
            // offered, D takes B's place and the list becomes A D C.
            std::swap(kept[i], kept[end]);
        }
    }
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(end), kept.end());

    for (const HintPointPtr& point : fresh) {
        auto same = FindByName(kept, point->GetName());
        if (same != kept.end()) {
            *same = point;
            continue;
        }
        // Kinds 4, 3, 1 with a fresh 3 become 4, fresh 3, 3, 1.
        auto before = std::find_if(kept.begin(), kept.end(),
            [&](const HintPointPtr& other) { return other->GetKind() <= point->GetKind(); });
        kept.insert(before, point);
    }
}

void FilterHintPointsByPriority(HintPointDeque& points)
{
    int highest = 0;
    for (const HintPointPtr& point : points)
        highest = std::max(highest, point->GetPriority());
    HintPointDeque chosen;
    for (const HintPointPtr& point : points) {
        if (point->GetPriority() >= highest)
            chosen.push_back(point);
    }
    points = std::move(chosen);
}
