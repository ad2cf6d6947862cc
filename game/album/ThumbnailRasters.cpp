/*
 * Turns colouring pages into album outline sprites in two stages: a worker renders the pixels,
 * then the main thread makes the texture and sprite from them. A request puts one shared entry
 * into both a map, where Get finds it, and a queue, where the worker takes it. One mutex guards
 * these and the finished results, and it is released while a page renders, so new requests aren't
 * held up. Stopping empties everything, and a later request starts the worker again.
 */
#include "game/album/ThumbnailRasters.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/drawing/ColouringPage.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {

// librsvg draws on one thread at a time (SvgDocument::LibraryLock): one worker is enough.
constexpr int kWorkers = 1;

// The entry holds its page, so the address used as the map key can't pass to another page while
// the entry is in the map.
struct Entry {
    std::shared_ptr<const ColouringPage> page;
    double scale = 0;
    float documentPixelsPerUnit = 100;
    bool done = false;
    Image outline; // set by a worker, taken by the main thread
    std::string problem;
    std::shared_ptr<Sprite> sprite;
};

class Pool {
  public:
    ~Pool() { Stop(); }

    void Request(const std::shared_ptr<const ColouringPage>& page, double scale, float ppu) {
        std::unique_lock lock(mutex);
        std::shared_ptr<Entry>& e = entries[page.get()];
        // Scales are compared exactly, and a failed entry counts as made, so repeating the request
        // doesn't try again. Another scale replaces the map's entry; the queue's or worker's
        // pointer keeps the old one alive until it is through.
        if (e && e->scale == scale) return;
        e = std::make_shared<Entry>();
        e->page = page;
        e->scale = scale;
        e->documentPixelsPerUnit = ppu;
        queue.push_back(e);
        if (threads.empty())
            for (int i = 0; i < kWorkers; ++i)
                threads.emplace_back([this] { Work(); });
        wake.notify_one();
    }

    std::shared_ptr<Sprite> Get(const ColouringPage* page, double scale, bool wait) {
        std::unique_lock lock(mutex);
        auto it = entries.find(page);
        if (it == entries.end() || it->second->scale != scale) return nullptr;
        std::shared_ptr<Entry> e = it->second;
        if (wait) finished.wait(lock, [&] { return e->done; });
        if (!e->done) return nullptr;
        if (!e->sprite && !e->outline.Empty()) {
            auto texture = Texture2D::FromImage(std::move(e->outline));
            texture->mipmaps = true;
            texture->name = "Outline";
            // Scaling the pixels per unit keeps the sprite's world size: 200 document pixels at
            // 100 per unit are 2 units, and at scale 0.5 they become 100 raster pixels at 50 per
            // unit.
            e->sprite =
                Sprite::Create(std::move(texture), {0.5f, 0.5f}, float(e->documentPixelsPerUnit * e->scale));
            e->sprite->name = "Outline";
            e->outline = Image();
        }
        if (!e->problem.empty()) {
            Debug::LogWarning("Picture \"" + e->page->name + "\": album outline: " + e->problem);
            // Cleared so that a failure is logged once, not on each call.
            e->problem.clear();
        }
        return e->sprite;
    }

    void Stop() {
        {
            std::unique_lock lock(mutex);
            // Set under the lock, so a worker between testing its condition and falling asleep
            // can't miss the wake-up.
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        // Joined with the lock released, because a worker still rendering needs it to store its
        // result before it sees `stopping`.
        for (std::thread& t : threads)
            t.join();
        threads.clear();
        std::unique_lock lock(mutex);
        entries.clear();
        stopping = false;
    }

  private:
    void Work() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) return;
            std::shared_ptr<Entry> e = queue.front();
            queue.pop_front();
            // Page and scale don't change once an entry is queued, so they can be read without the
            // lock.
            lock.unlock();
            std::string problem;
            Image outline;
            if (e->page->ok && e->page->document)
                outline =
                    e->page->document->RenderDocument(e->scale, {ColouringPage::kPartsGroupId}, &problem);
            lock.lock();
            e->outline = std::move(outline);
            e->problem = std::move(problem);
            e->done = true;
            finished.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake, finished;
    std::deque<std::shared_ptr<Entry>> queue;
    std::unordered_map<const ColouringPage*, std::shared_ptr<Entry>> entries;
    std::vector<std::thread> threads;
    bool stopping = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

namespace ThumbnailRasters {

void Request(const std::shared_ptr<const ColouringPage>& page, double scale, float documentPixelsPerUnit) {
    // Written as !(scale > 0) to refuse NaN too, which never equals itself and would queue a new
    // raster on each request.
    if (!page || !(scale > 0) || !std::isfinite(scale)) return;
    ThePool().Request(page, scale, documentPixelsPerUnit);
}

std::shared_ptr<Sprite> Get(const ColouringPage* page, double scale, bool wait) {
    return page ? ThePool().Get(page, scale, wait) : nullptr;
}

void Clear() {
    ThePool().Stop();
}

} // namespace ThumbnailRasters

} // namespace Korvane::Crellune::Logic
