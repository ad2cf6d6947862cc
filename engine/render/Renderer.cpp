/*
 * Keeps the sorting layer table, the list of enabled renderers and a log of changed ones that
 * several readers consume at their own pace. A renderer joins the list and logs itself when
 * enabled, then logs again through MarkChanged. Each reader holds a cursor into the log, and an
 * entry is dropped once the slowest cursor has passed it. Layer table changes touch no single
 * renderer, so they raise a shared version number instead.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SwapRegistry.h"
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderInternal.h"

namespace Korvane::Engine {

namespace {
uint64_t drawSerial = 0;

struct LayerEntry {
    std::string name;
    int id;
};
std::vector<LayerEntry>& Layers() {
    static std::vector<LayerEntry> layers{{"Default", 0}};
    return layers;
}
int& NextLayerId() {
    static int next = 1;
    return next;
}

SwapRegistry<Renderer>& Registry() {
    static SwapRegistry<Renderer> registry;
    return registry;
}

struct ChangeLog {
    std::vector<detail::LoggedRenderer> entries;
    // Positions start at 1 and never go back, even when entries are dropped, so a renderer's
    // loggedAt of 0 can mean "never logged".
    uint64_t first = 1; // log position of entries[0]
    struct Reader {
        int id;
        uint64_t cursor;
    };
    std::vector<Reader> readers;
    int nextReader = 1;
    uint64_t shared = 1;
    uint64_t End() const { return first + entries.size(); }
};
ChangeLog& Changes() {
    static ChangeLog log;
    return log;
}
} // namespace

// A new reader starts at the end of the log and sees only later changes, so it must look at the
// existing renderers itself.
int detail::RenderLog::AddReader() {
    ChangeLog& log = Changes();
    log.readers.push_back({log.nextReader, log.End()});
    ++placementWatchers;
    return log.nextReader++;
}

void detail::RenderLog::RemoveReader(int reader) {
    ChangeLog& log = Changes();
    auto& rs = log.readers;
    size_t before = rs.size();
    rs.erase(std::remove_if(rs.begin(), rs.end(), [&](const ChangeLog::Reader& r) { return r.id == reader; }),
             rs.end());
    placementWatchers -= int(before - rs.size());
    if (rs.empty()) {
        log.first = log.End();
        log.entries.clear();
    }
}

// Hands over the entries from the reader's cursor on, then trims. With first 1 and four entries, a
// reader at 3 gets positions 3 and 4 and moves to 5; if another waits at 2, only position 1 is
// dropped. An unknown id gets an empty list.
void detail::RenderLog::Read(int reader, std::vector<LoggedRenderer>& out) {
    ChangeLog& log = Changes();
    out.clear();
    uint64_t oldest = log.End();
    for (auto& r : log.readers) {
        if (r.id == reader) {
            out.assign(log.entries.begin() + std::ptrdiff_t(r.cursor - log.first), log.entries.end());
            r.cursor = log.End();
        }
        // Taken after the cursor moves, so this reader does not hold back what it has just read.
        oldest = std::min(oldest, r.cursor);
    }
    // What every reader has seen goes.
    log.entries.erase(log.entries.begin(), log.entries.begin() + std::ptrdiff_t(oldest - log.first));
    log.first = oldest;
}

void detail::RenderLog::Log(Renderer& renderer, uint64_t& loggedAt) {
    ChangeLog& log = Changes();
    if (log.readers.empty()) return;
    uint64_t newest = 0;
    for (auto& r : log.readers)
        newest = std::max(newest, r.cursor);
    // With cursors at 5 and 8, an entry at 6 is already behind the second reader, so the renderer
    // is logged again; one at 8 still lies ahead of both.
    if (loggedAt != 0 && loggedAt >= newest) return; // every reader will still see that entry
    loggedAt = log.End();
    log.entries.push_back({renderer.CreationSerial(), Ref<Renderer>(&renderer)});
}

void detail::RenderLog::SharedChanged() {
    ++Changes().shared;
}

uint64_t detail::RenderLog::SharedVersion() {
    return Changes().shared;
}

uint64_t detail::NextDrawSerial() {
    return ++drawSerial;
}

int SortingLayer::Add(const std::string& name) {
    if (int id = NameToID(name); id >= 0) return id;
    int id = NextLayerId()++;
    Layers().push_back({name, id});
    detail::RenderLog::SharedChanged();
    return id;
}

int SortingLayer::NameToID(const std::string& name) {
    for (auto& l : Layers())
        if (l.name == name) return l.id;
    return -1;
}

std::string SortingLayer::IDToName(int id) {
    for (auto& l : Layers())
        if (l.id == id) return l.name;
    return "Default";
}

int SortingLayer::GetLayerValueFromID(int id) {
    auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == id) return static_cast<int>(i);
    // An unknown id sorts with "Default" rather than below or above everything.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == 0) return static_cast<int>(i);
    return 0;
}

void SortingLayer::ResetForTests() {
    Layers() = {{"Default", 0}};
    // Ids are handed out again from 1, so an id kept from before the reset can match a different
    // layer.
    NextLayerId() = 1;
    detail::RenderLog::SharedChanged();
}

Renderer::Renderer() : serial(detail::NextDrawSerial()) {}

// The list index and log position are not copied: they belong to the original's own entries.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), sortingLayerID(other.sortingLayerID), sortingOrder(other.sortingOrder),
      serial(detail::NextDrawSerial()) {}

Renderer::~Renderer() {
    Unregister();
}

void Renderer::SetSortingLayerName(const std::string& layerName) {
    int id = SortingLayer::NameToID(layerName);
    if (id < 0) {
        Debug::LogWarning("Unknown sorting layer: " + layerName);
        return;
    }
    sortingLayerID = id;
}

bool Renderer::DrawsBefore(const Renderer& a, const Renderer& b) {
    int la = SortingLayer::GetLayerValueFromID(a.sortingLayerID),
        lb = SortingLayer::GetLayerValueFromID(b.sortingLayerID);
    if (la != lb) return la < lb;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    // Serials are unique, so two different renderers never tie and the order is the same each
    // frame.
    return a.serial < b.serial;
}

const std::vector<Renderer*>& Renderer::ActiveRenderers() {
    return Registry().Items();
}

void Renderer::OnEnable() {
    Registry().Add(this, registryIndex);
    MarkChanged();
}

void Renderer::OnDisable() {
    Unregister();
    // Logged even though it has left the list, so readers learn that it vanished.
    MarkChanged();
}

void Renderer::MarkChanged() {
    if (IsAlive()) detail::RenderLog::Log(*this, loggedAt);
}

void Renderer::Unregister() {
    // The callback gives the registry access to another renderer's stored index, so that index can
    // follow when its slot changes.
    Registry().Remove(registryIndex, [](Renderer* other) -> int& { return other->registryIndex; });
}

} // namespace Korvane::Engine
