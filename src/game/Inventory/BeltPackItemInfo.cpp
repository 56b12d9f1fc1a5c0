/*
 * Keeps the process-wide table of inventory items and swaps their pictures at each location load.
 * A load parses the whole file into a separate list, builds pictures for the current location's
 * items only, and then hands them to the table under the nodes lock. When the table grew, tooltips
 * are localised, children linked and content faults reported, in that order, as the report reads
 * the links. Each load raises the generation, which ReleaseBeltPackItemNodes compares before it
 * lets any picture go.
 */
#include "game/Inventory/BeltPackItemInfo.h"

#include "game/App/GameApp.h"
#include "game/Inventory/BeltPackItemNode.h"
#include "velk/_tesk/archive/FieldList.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"

#include <algorithm>
#include <mutex>

namespace {

// Used for the fault report only: a count outside 1 to 25 is reported but stays in the table as
// read.
constexpr int kMaxStackUnits = 25;

void ReadString(VFS::IOArchive& archive, const char* name, std::string& value)
{
    archive.SerializeAttribString(name, value);
}

// The picture of an item: its scene file under the initial path, else the same name beside the
// item file. Null when neither loads.
Tesk::SGxNodePtr LoadPicture(const std::string& folder, const std::string& initialPath,
    const std::string& path, VFS::ResMap* resources)
{
    const std::string first = VFS::Normalize(VFS::AddSlash(initialPath) + path, "");
    VFS::LoaderXml loader(first);
    // A failed first open is retried beside the item file. The error report below names the first
    // path even when both were tried.
    if (loader.HasError())
        loader.Open(folder + VFS::AddSlash(initialPath) + path);
    Tesk::SGxNodePtr picture;
    if (loader.HasError() || !VFS::Load(loader, picture, resources)) {
        GameApp::ReportError(
            "BeltPackItems: the picture \"" + first + "\" of an item cannot be loaded", false);
        return nullptr;
    }
    return picture;
}

// Localises the tooltips and links every child to its parents; run once, when the table grew.
void LinkNewTable(std::vector<BeltPackItemInfo>& items, const BeltPackItemsContext& context)
{
    for (BeltPackItemInfo& item : items) {
        if (item.tooltip.empty() || !context.strings)
            continue;
        // Each item asks for the string table of its own location, not of the one being loaded.
        // Without a table the tooltip keeps its key.
        if (const std::shared_ptr<StringTable> table = context.strings(item.location))
            item.tooltip = table->GetString(item.tooltip);
    }
    for (BeltPackItemInfo& item : items)
        item.parent_count = 0;
    for (BeltPackItemInfo& item : items) {
        // The lookup searches the process-wide table, so items must be that table and already hold
        // all entries: a child may stand later in the file than its parent.
        if (!item.child.empty())
            item.child_index = FindBeltPackItemIndex(item.child);
    }
    // Counts incoming links: if entries 0 and 1 both name entry 2 as their child, entry 2 ends
    // with a parent_count of 2. The counts were zeroed above so that they start afresh.
    for (const BeltPackItemInfo& item : items) {
        if (item.child_index != -1)
            ++items[static_cast<std::size_t>(item.child_index)].parent_count;
    }
}

// Content faults that do not stop the load: ids given twice (events reach the first only),
// children that name no item, and counts that a stack of at most 25 units can never complete.
void ReportContentFaults(const std::string& path, const std::vector<BeltPackItemInfo>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BeltPackItemInfo& item = items[i];
        // The lookup returns the first match, so a repeated id shows as a different index: with
        // the same id at 3 and 7, entry 7 finds 3 and is reported, entry 3 finds itself.
        if (!item.id.empty() && FindBeltPackItemIndex(item.id) != static_cast<int>(i))
            GameApp::ReportError(
                path + ": the item id \"" + item.id + "\" is given twice; only the first is used", false);
        if (!item.child.empty() && item.child_index == -1)
            GameApp::ReportError(path + ": the item \"" + item.id + "\" names the child \"" + item.child
                    + "\", which is no item",
                false);
        if (item.count < 1 || item.count > kMaxStackUnits)
            GameApp::ReportError(path + ": the item \"" + item.id + "\" has the count "
                    + std::to_string(item.count) + "; a stack holds 1 to " + std::to_string(kMaxStackUnits)
                    + " units",
                false);
    }
}

// Guards the table's node fields and the generation (see the header).
std::mutex& NodesMutex()
{
    static std::mutex mutex;
    return mutex;
}

int& NodesGeneration()
{
    static int generation = 0;
    return generation;
}

} // namespace

// These are defaulted here rather than in the header because the header only declares
// BeltPackItemNode, while copying or destroying the node pointer needs the complete type.
BeltPackItemInfo::BeltPackItemInfo() = default;
BeltPackItemInfo::BeltPackItemInfo(const BeltPackItemInfo& other) = default;
BeltPackItemInfo& BeltPackItemInfo::operator=(const BeltPackItemInfo& other) = default;
BeltPackItemInfo::~BeltPackItemInfo() = default;

std::vector<BeltPackItemInfo>& GetBeltPackItems()
{
    static std::vector<BeltPackItemInfo> items;
    return items;
}

// The index is not checked. Growth of the table may move its entries, so keep the index across a
// load rather than the reference; indices stay valid because entries are never removed.
BeltPackItemInfo& GetBeltPackItem(int index)
{
    return GetBeltPackItems()[static_cast<std::size_t>(index)];
}

int FindBeltPackItemIndex(const std::string& id)
{
    const std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    const auto found
        = std::find_if(items.begin(), items.end(), [&](const BeltPackItemInfo& i) { return i.id == id; });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void ReadBeltPackItem(VFS::IOArchive& archive, BeltPackItemInfo& item)
{
    ReadString(archive, "id", item.id);
    ReadString(archive, "path", item.path);
    ReadString(archive, "child", item.child);
    ReadString(archive, "tooltip", item.tooltip);
    ReadString(archive, "fenix", item.fenix);
    ReadString(archive, "sound_born", item.sound_born);
    ReadString(archive, "sound_taken", item.sound_taken);
    ReadString(archive, "sound_dropped", item.sound_dropped);
    ReadString(archive, "sound_appled", item.sound_appled);
    ReadString(archive, "location", item.location);
    archive.SerializeKey("count", item.count, 1);
    // The item's present value serves as the default, so an absent attribute leaves it unchanged.
    VFS::SerializeKeyBool(archive, "die1by1", item.die1by1, item.die1by1);
    ReadString(archive, "link_game_obj", item.link_game_obj);
}

bool LoadBeltPackItems(
    const std::string& path, const std::string& locationName, const BeltPackItemsContext& context)
{
    const std::string folder = GetDirectoryWithSlash(path);
    VFS::LoaderXml loader;
    loader.LeaveFaultToCaller();
    loader.Open(path);
    if (loader.HasError()) {
        GameApp::ReportError("BeltPackItems: " + loader.GetErrorText(), false);
        return false;
    }
    if (!loader.EnterSection("BeltPackItems")) {
        GameApp::ReportError(path + ": no \"BeltPackItems\" element; the game has no inventory items", false);
        return false;
    }
    std::string initialPath;
    ReadString(loader, "initial_path", initialPath);

    // The file is read and the pictures built aside, then the table takes them in one locked step.
    std::vector<BeltPackItemInfo> read;
    // Leaving the section in the loop's step also covers the continue below, so each child entered
    // is left again before the next one.
    for (; loader.EnterNextChild(); loader.LeaveSection()) {
        if (!loader.IsSection("Item"))
            continue;
        BeltPackItemInfo& fresh = read.emplace_back();
        ReadBeltPackItem(loader, fresh);
        if (fresh.location == locationName) {
            // The node is given the item's index in the list, which is also its table index: the
            // third Item gets 2. Elements with other names take no index. A picture that fails to
            // load leaves the node null and the load goes on.
            if (Tesk::SGxNodePtr picture = LoadPicture(folder, initialPath, fresh.path, context.resources))
                fresh.node = new Tesk::BeltPackItemNode(static_cast<int>(read.size()) - 1, {}, picture);
        }
    }
    loader.LeaveSection(); // the child that was not there
    loader.LeaveSection();

    std::vector<BeltPackItemInfo>& items = GetBeltPackItems();
    const bool appended = items.size() < read.size();
    // Declared outside the locked block so that the old nodes are destroyed when the function
    // returns, not while the lock is held.
    std::vector<Tesk::BeltPackItemNodePtr> replaced;
    {
        const std::lock_guard<std::mutex> lock(NodesMutex());
        ++NodesGeneration();
        // Entries are matched by position, not by id, and only their node changes; the other
        // fields keep what the earlier load gave them. An entry past the end of the list just read
        // loses its picture.
        for (std::size_t i = 0; i < items.size(); ++i) {
            replaced.push_back(std::move(items[i].node));
            if (i < read.size())
                items[i].node = read[i].node;
        }
        for (std::size_t i = items.size(); i < read.size(); ++i)
            items.push_back(read[i]);
    }
    if (appended) {
        LinkNewTable(items, context);
        ReportContentFaults(path, items);
    }
    return true;
}

bool LoadBeltPackItems(const std::string& path, const std::string& locationName)
{
    BeltPackItemsContext context;
    if (GameApp* app = GameApp::Instance()) {
        context.strings = [app](const std::string& location) -> std::shared_ptr<StringTable> {
            const LocationInfo* info = app->GetGameStructure().FindLocation(location);
            return info != nullptr ? info->Strings : nullptr;
        };
        // With another kind of resource manager the cast gives null and the pictures are loaded
        // without shared resources.
        if (auto* manager = dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager()))
            context.resources = manager->GetResMap();
    }
    return LoadBeltPackItems(path, locationName, context);
}

int GetBeltPackNodesGeneration()
{
    const std::lock_guard<std::mutex> lock(NodesMutex());
    return NodesGeneration();
}

void ReleaseBeltPackItemNodes(int generation)
{
    // The nodes die after the lock is let go: their pictures may hold much.
    std::vector<Tesk::BeltPackItemNodePtr> released;
    // Locals are destroyed in reverse order, so the lock declared after the vector is let go
    // before the nodes are.
    const std::lock_guard<std::mutex> lock(NodesMutex());
    // If a location was set up with generation 4 and the next load has made it 5, its release
    // stops here and the new pictures stay.
    if (generation != NodesGeneration())
        return;
    for (BeltPackItemInfo& item : GetBeltPackItems())
        released.push_back(std::move(item.node));
}
