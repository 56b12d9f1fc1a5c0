// The mount manager's reports of damaged packs: one report per damaged entry, worded by the reader
// that could not read it where it can, and one box per pack in the manager's life.
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Threads.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace VFS {
namespace {

// The innermost HeldDamage of this thread, or null.
thread_local HeldDamage* tHeldDamage = nullptr;

// Adds key to the thread's hold unless it is held there already.
void Hold(std::vector<std::string>& keys, const std::string& key)
{
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(key);
}

// Damage of an entry in the mount manager's words.
std::string PackDamageText(const std::string& pack, const std::string& entry, const std::string& problem)
{
    return "The pack \"" + pack + "\" is damaged: \"" + entry + "\" in it fails its check (" + problem + ")";
}

} // namespace

HeldDamage::HeldDamage()
    : mOuter(tHeldDamage)
{
    tHeldDamage = this;
}

HeldDamage::~HeldDamage()
{
    tHeldDamage = mOuter;
    // Most holds (a step of the game's loop) hold nothing: the mount manager's lock is not taken.
    if (MP* files = MP::Instance(); files != nullptr && !mKeys.empty())
        files->ReportHeld(mKeys);
}

MP::FaultReport MP::PackFault(const std::string& pack, std::string text)
{
    mFaults.try_emplace(pack, text);
    return { std::move(text), mShownPacks.insert(pack).second };
}

void MP::KeepEntryDamage(EntryDamage damage, std::vector<FaultReport>& faults)
{
    // The pack is damaged as a whole, and its first damaged entry names it.
    mFaults.try_emplace(
        damage.pack, PackDamageText(damage.pack, damage.entry, damage.problem) + ". " + kMendPack);
    const std::string key = damage.entry;
    const auto [kept, fresh] = mEntryDamage.try_emplace(key, std::move(damage));
    // Damage read again was reported, or waits in a hold for its reader.
    if (!fresh)
        return;
    if (tHeldDamage != nullptr)
        Hold(tHeldDamage->mKeys, kept->first);
    else
        faults.push_back(DamageReport(kept->second));
}

MP::FaultReport MP::DamageReport(EntryDamage& damage)
{
    damage.reported = true;
    std::string text = damage.words.empty()
        ? PackDamageText(damage.pack, damage.entry, damage.problem) + ". " + kMendPack
        : damage.words + ". Install the game again to replace the pack \"" + damage.pack + "\".";
    return { std::move(text), mShownPacks.insert(damage.pack).second };
}

void MP::ReportHeld(const std::vector<std::string>& keys)
{
    std::vector<FaultReport> faults;
    {
        CriticalSectionLock hold(mImpl->lock);
        for (const std::string& key : keys) {
            const auto found = mEntryDamage.find(key);
            if (found != mEntryDamage.end() && !found->second.reported)
                faults.push_back(DamageReport(found->second));
        }
    }
    ReportFaults(faults);
}

std::string MP::DamagedIn(const char* path) const
{
    if (path == nullptr)
        return {};
    const std::string key = KeyOf(path);
    CriticalSectionLock hold(mImpl->lock);
    const auto found = mEntryDamage.find(key);
    return found == mEntryDamage.end() ? std::string() : found->second.pack;
}

bool MP::ReportDamage(const char* path, const std::string& words)
{
    if (path == nullptr)
        return false;
    const std::string key = KeyOf(path);
    std::vector<FaultReport> faults;
    {
        CriticalSectionLock hold(mImpl->lock);
        const auto found = mEntryDamage.find(key);
        if (found == mEntryDamage.end())
            return false;
        // The last reader's words win: the reader that called on another knows more of the cost.
        found->second.words = words;
        found->second.reported = false;
        if (tHeldDamage != nullptr)
            Hold(tHeldDamage->mKeys, found->first);
        else
            faults.push_back(DamageReport(found->second));
    }
    ReportFaults(faults);
    return true;
}

std::string MP::TakeHeldDamage()
{
    if (tHeldDamage == nullptr)
        return {};
    std::vector<FaultReport> faults;
    {
        CriticalSectionLock hold(mImpl->lock);
        for (const std::string& key : std::exchange(tHeldDamage->mKeys, {})) {
            const auto found = mEntryDamage.find(key);
            if (found != mEntryDamage.end() && !found->second.reported)
                faults.push_back(DamageReport(found->second));
        }
    }
    // The caller's box shows them: they are listed, never shown again.
    std::string text;
    for (FaultReport& fault : faults) {
        text += (text.empty() ? "" : "\n") + fault.text;
        fault.shown = false;
    }
    ReportFaults(faults);
    return text;
}

std::string DamagedIn(const std::string& path)
{
    const MP* files = MP::Instance();
    return files != nullptr ? files->DamagedIn(path.c_str()) : std::string();
}

bool ReportDamage(const std::string& path, const std::string& words)
{
    MP* files = MP::Instance();
    return files != nullptr && files->ReportDamage(path.c_str(), words);
}

std::string TakeHeldDamage()
{
    MP* files = MP::Instance();
    return files != nullptr ? files->TakeHeldDamage() : std::string();
}

bool ReportDamagedFile(const std::string& path, const std::string& before, const std::string& after)
{
    const std::string pack = DamagedIn(path);
    return !pack.empty() && ReportDamage(path, before + "the file is damaged in " + pack + after);
}

} // namespace VFS
