#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/CachedLayer.h"
#include "engine/render/Camera.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/DrawSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderInternal.h"
#include "engine/render/RenderLayers.h"
#include "engine/render/RenderPieces.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

using namespace detail;

namespace {

RenderSystem* currentSystem = nullptr;

// Ids of picture-cache targets: apart from texture ids, which count up from 1.
constexpr uint64_t cacheTargetBit = 1ull << 62;

// How one map of owners follows the change log: it holds every renderer the camera draws as
// of frame `frame` seen through `view`; the next frame only logged renderers need a look.
struct OwnerTracking {
    uint64_t frame = 0;
    Rect view;
    std::vector<uint64_t> sourceKeys; // the draw sources among the owners, ascending
};

struct CameraEntry {
    uint64_t seenFrame = 0;
    uint64_t targetId = 0; // 0 = screen
    CameraState state;
    bool hasState = false;
    bool stateChanged = true; // this frame
    std::unordered_map<uint64_t, OwnerCache> owners;
    OwnerTracking tracking;
    std::unique_ptr<PictureCache> cache;      // with a picture cache
    PictureCache* shown = nullptr;            // the cache its view shows this frame (its own or its source's)
    int shownLevel = 0;                       // and the level
    uint64_t shownSerial = 0;                 // the cache it showed last frame
    std::vector<OwnerTracking> levelTracking; // of the cache's levels
};

struct TargetEntry {
    uint64_t seenFrame = 0;
    bool fresh = true;
};

// One target's work for this frame. Pooled: buffers are reused from frame to frame.
struct TargetFrame {
    uint64_t targetId = 0;
    int width = 0, height = 0;
    Bitmap* bitmap = nullptr;
    DamageTracker damage;
    bool full = false;
    bool listed = false; // camPieces hold this frame's pieces
    bool isScreen = false;
    CameraEntry* cacheOf = nullptr; // a picture-cache target: the camera it belongs to
    int cacheLevel = 0;             // the level drawn
    CacheLevel* level = nullptr;
    RectInt cacheNeeded;             // level pixels its camera's view reads
    std::vector<RectInt> cacheDrawn; // level pixels drawn this frame
    // A cache level's changed pieces this frame (box, DrawKey), unless too many or unknown (what
    // cached layers mark).
    std::vector<std::pair<RectInt, SortKey>> changes;
    bool changesKnown = true;
    std::vector<CameraEntry*> cams;
    std::vector<Camera*> cameraObjects;
    std::vector<std::vector<PieceRef>> camPieces;
    std::vector<PieceRef> overlay;
    void Reset() {
        damage.Reset(0, 0);
        width = height = 0;
        full = false;
        listed = false;
        isScreen = false;
        bitmap = nullptr;
        cacheOf = nullptr;
        cacheLevel = 0;
        level = nullptr;
        cacheNeeded = {};
        cacheDrawn.clear();
        changes.clear();
        changesKnown = true;
        cams.clear();
        cameraObjects.clear();
        for (auto& list : camPieces)
            list.clear();
        overlay.clear();
    }
};

// Where a piece lies in drawing order when drawing is split by key: by its owner, so an owner is
// never split (its outline is drawn whole by its first outline piece; a stroke being drawn keeps
// one key as it grows piece by piece).
SortKey DrawKey(const Piece& p) {
    return {p.key.layer, p.key.order, p.key.serial, 0};
}

// The clear colour, premultiplied; the screen is opaque whatever alpha the camera clears with.
uint32_t Background(const Camera& cam, bool onScreen) {
    Color32 c = ToColor32Clamped(cam.backgroundColor);
    if (onScreen) c.a = 255;
    return Raster::Premultiply(c);
}

} // namespace

struct RenderSystem::Impl {
    explicit Impl(GraphicsDevice* d) : device(d) {}

    GraphicsDevice* device;
    uint64_t frameNumber = 0;
    bool invalidateAll = true;
    bool forceFull = false;

    Bitmap screen;
    bool hasFrame = false;
    std::vector<RectInt> presentBoxes;

    TextureCache textures;
    PieceBuilder builder;
    RenderLayers layers;
    const RenderLayers::DrawFn drawIntoLayer = [this](Bitmap& bitmap, std::vector<PieceRef>& pieces,
                                                      const RectInt& clip, int originX, int originY) {
        DrawPieces(bitmap, pieces, clip, originX, originY);
    };
    std::unordered_map<uint64_t, CameraEntry> cameras;      // by camera serial
    std::unordered_map<uint64_t, TargetEntry> targets;      // render textures by id
    std::unordered_map<uint64_t, OwnerCache> overlayOwners; // by draw source serial
    std::vector<std::unique_ptr<TargetFrame>> framePool;
    std::vector<TargetFrame*> frames;
    std::vector<std::pair<uint64_t, RectInt>> vanishedViews;
    std::vector<Camera*> cams;
    std::vector<Piece> scratchPieces;
    std::vector<DrawSource*> sources;
    int logReader = RenderLog::AddReader();
    uint64_t sharedSeen = 0;
    bool walkAll = true; // this frame: every map visits every renderer
    bool hadLayers = false;
    std::vector<LoggedRenderer> logged;
    std::vector<std::pair<uint64_t, Renderer*>> changed; // logged since the last frame, by serial
    std::vector<uint64_t> seenSources;
    int visited = 0;
    std::vector<Renderer*> renderers; // every drawn renderer, copied when a walk first needs it
    bool renderersCopied = false;
    std::vector<PieceRef> drawList;
    std::vector<bool> camDrew;
    std::vector<RasterVertex> shifted;

    // ---------------------------------------------------------------- frame steps
    // Returns true when the screen must be drawn whole.
    bool BeginFrame() {
        ++frameNumber;
        for (uint64_t id : textures.FreeReleased())
            targets.erase(id);
        bool full = invalidateAll || forceFull;
        int sw = device->width(), sh = device->height();
        if (screen.width != sw || screen.height != sh) {
            screen.Resize(sw, sh);
            full = true;
        }
        return full;
    }

    TargetFrame& NewFrame(uint64_t id) {
        if (framePool.size() <= frames.size()) framePool.push_back(std::make_unique<TargetFrame>());
        TargetFrame& f = *framePool[frames.size()];
        f.Reset();
        f.targetId = id;
        frames.push_back(&f);
        return f;
    }

    // Picture caches (a target for each level a view shows), then render textures in drawing
    // order, then the screen (even without a camera).
    void GatherTargets() {
        frames.clear();
        cams = Camera::allCameras();
        for (auto& [serial, ce] : cameras)
            ce.shown = nullptr;
        for (Camera* c : cams) {
            if (!c->pictureCache.enabled) continue;
            CameraEntry& ce = cameras[c->CreationSerial()];
            if (!ce.cache || !(ce.cache->Config() == c->pictureCache)) {
                ce.cache = std::make_unique<PictureCache>(c->pictureCache);
                ce.levelTracking.assign(size_t(ce.cache->LevelCount()), {});
            }
            // Its own view, and the cameras showing its cache.
            for (Camera* viewer : cams) {
                const bool own = viewer == c;
                if (!own && (viewer->pictureCache.enabled || viewer->pictureSource.Get() != c)) continue;
                CameraEntry& ve = own ? ce : cameras[viewer->CreationSerial()];
                int tw = viewer->targetTexture ? viewer->targetTexture->width() : screen.width;
                int th = viewer->targetTexture ? viewer->targetTexture->height() : screen.height;
                CameraState view = ViewOf(*viewer, tw, th, !viewer->targetTexture);
                ve.shown = ce.cache.get();
                ve.shownLevel = ce.cache->LevelFor(view.mapping);
                RectInt needed = ce.cache->ReadRect(ce.cache->CopyOf(ve.shownLevel, view));
                TargetFrame* f = nullptr;
                for (TargetFrame* g : frames)
                    if (g->cacheOf == &ce && g->cacheLevel == ve.shownLevel) f = g;
                if (!f) {
                    f = &NewFrame(cacheTargetBit | (c->CreationSerial() * 4 + uint64_t(ve.shownLevel)));
                    f->cacheOf = &ce;
                    f->cacheLevel = ve.shownLevel;
                    f->cameraObjects.push_back(c);
                }
                f->cacheNeeded = f->cacheNeeded.Empty() ? needed
                                 : needed.Empty()       ? f->cacheNeeded
                                                        : UnionRect(f->cacheNeeded, needed);
            }
        }
        // A camera that starts or stops showing a cache (or shows a new one) redraws its viewport.
        for (auto& [serial, ce] : cameras) {
            uint64_t now = ce.shown ? ce.shown->Serial() : 0;
            if (now != ce.shownSerial) ce.hasState = false;
            ce.shownSerial = now;
        }
        for (Camera* c : cams) {
            uint64_t id = c->targetTexture ? c->targetTexture->id() : 0;
            if (id == 0) continue;
            bool known = false;
            for (auto* f : frames)
                known = known || f->targetId == id;
            if (known) continue;
            TargetFrame& f = NewFrame(id);
            f.width = c->targetTexture->width();
            f.height = c->targetTexture->height();
        }
        TargetFrame& s = NewFrame(0);
        s.isScreen = true;
        s.width = screen.width;
        s.height = screen.height;
        s.bitmap = &screen;
    }

    const RenderTexture* TargetTexture(uint64_t id) const {
        for (Camera* c : cams)
            if (c->targetTexture && c->targetTexture->id() == id) return c->targetTexture.get();
        return nullptr;
    }

    // Cameras that vanished or changed target: their old viewport must be redrawn. Found before
    // any target is drawn, since render textures are drawn before the screen.
    void ForgetVanishedCameras() {
        vanishedViews.clear();
        for (auto it = cameras.begin(); it != cameras.end();) {
            Camera* now = nullptr;
            for (Camera* c : cams)
                if (c->CreationSerial() == it->first) now = c;
            uint64_t tid = now && now->targetTexture ? now->targetTexture->id() : 0;
            if ((!now || tid != it->second.targetId) && it->second.hasState)
                vanishedViews.push_back({it->second.targetId, it->second.state.viewport});
            if (!now) {
                it = cameras.erase(it);
                continue;
            }
            if (tid != it->second.targetId) {
                it->second.owners.clear();
                it->second.hasState = false;
                it->second.state = {}; // its old viewport was on the other target
                it->second.targetId = tid;
            }
            if (!now->pictureCache.enabled && it->second.cache) {
                it->second.cache.reset();
                it->second.hasState = false; // redraws its viewport without the cache
            }
            ++it;
        }
    }

    void CollectSourcesAndRenderers(uint64_t pass) {
        // Copies: a CollectDrawItems may enable or disable sources and renderers.
        sources = DrawSource::ActiveSources();
        std::sort(sources.begin(), sources.end(),
                  [](const DrawSource* a, const DrawSource* b) { return a->DrawSerial() < b->DrawSerial(); });
        for (DrawSource* s : sources)
            s->BeginPass(pass);
        // Renderers that changed since the last frame, each once.
        RenderLog::Read(logReader, logged);
        changed.clear();
        for (const LoggedRenderer& e : logged)
            changed.push_back({e.serial, e.renderer.Get()});
        std::sort(changed.begin(), changed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        changed.erase(std::unique(changed.begin(), changed.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      changed.end());
        uint64_t shared = RenderLog::SharedVersion();
        // Leaving the cached layers' mode: pieces made for a layer are made again for the camera.
        bool anyLayer = CachedLayer::AnyEnabled();
        walkAll = forceFull || shared != sharedSeen || anyLayer != hadLayers;
        sharedSeen = shared;
        hadLayers = anyLayer;
        renderersCopied = false;
        visited = 0;
    }

    const std::vector<Renderer*>& AllRenderers() {
        if (!renderersCopied) renderers = Renderer::ActiveRenderers();
        renderersCopied = true;
        return renderers;
    }

    // Makes the bitmap a target draws into; false when it has none.
    bool PrepareTarget(TargetFrame& tf, bool screenFull) {
        if (tf.isScreen) {
            tf.full = screenFull;
        } else if (tf.cacheOf) {
            Camera* cam = tf.cameraObjects[0];
            tf.cameraObjects.clear();
            CameraEntry& ce = *tf.cacheOf;
            ce.cache->Use(tf.cacheLevel, frameNumber);
            CacheLevel& level = ce.cache->Level(tf.cacheLevel);
            tf.level = &level;
            tf.bitmap = nullptr; // tiles, drawn by ComposeCache
            tf.width = level.width;
            tf.height = level.height;
            tf.full = forceFull;
            // The level's one camera: the owning camera at the level's fixed mapping.
            CameraState st;
            st.mapping = level.mapping;
            st.viewport = {0, 0, tf.width, tf.height};
            st.clear = cam->clearFlags;
            st.background =
                cam->clearFlags == CameraClearFlags::SolidColor ? Background(*cam, !cam->targetTexture) : 0;
            st.mask = cam->cullingMask;
            if (!level.hasState || !(level.state == st)) tf.full = true;
            level.state = st;
            level.hasState = true;
            tf.cameraObjects.push_back(cam);
        } else {
            const RenderTexture* rt = TargetTexture(tf.targetId);
            if (!rt) return false;
            bool fresh = false;
            tf.bitmap = textures.Target(*rt, &fresh);
            TargetEntry& te = targets[tf.targetId];
            fresh = fresh || te.fresh;
            te.fresh = false;
            te.seenFrame = frameNumber;
            tf.full = fresh || forceFull;
        }
        tf.damage.Reset(tf.width, tf.height);
        return true;
    }

    // Where a camera draws in a target of tw x th pixels.
    static CameraState ViewOf(const Camera& cam, int tw, int th, bool onScreen) {
        CameraState st;
        st.mapping = MappingOf(cam, th);
        Rect pr = cam.drawnPixelRect(); // the scissored part; the mapping is the whole viewport's
        st.viewport = IntersectRect({int(pr.x), th - int(pr.y + pr.height), int(pr.width), int(pr.height)},
                                    {0, 0, tw, th});
        st.clear = cam.clearFlags;
        st.background = Background(cam, onScreen);
        st.mask = cam.cullingMask;
        return st;
    }

    // The cameras drawing into a target, with their state; a changed camera dirties its viewport.
    void CollectCameras(TargetFrame& tf) {
        if (tf.cacheOf) {
            tf.cams.push_back(tf.cacheOf);
            return;
        }
        int orderIndex = 0;
        for (Camera* cam : cams) {
            uint64_t tid = cam->targetTexture ? cam->targetTexture->id() : 0;
            if (tid != tf.targetId) continue;
            CameraEntry& ce = cameras[cam->CreationSerial()];
            ce.seenFrame = frameNumber;
            ce.targetId = tid;
            CameraState st = ViewOf(*cam, tf.width, tf.height, tf.isScreen);
            st.orderIndex = orderIndex++;
            ce.stateChanged = !ce.hasState || !(ce.state == st);
            if (ce.stateChanged) {
                // The old viewport too, also after a reset (a cache that came or went): the part
                // the new one no longer covers must lose what the camera drew there.
                tf.damage.Add(ce.state.viewport);
                tf.damage.Add(st.viewport);
            }
            ce.state = st;
            ce.hasState = true;
            tf.cams.push_back(&ce);
            tf.cameraObjects.push_back(cam);
        }
    }

    // A cache level notes what changed where, so its tiles can keep what lies below (ComposeCache).
    static void NoteChange(TargetFrame& tf, const Piece& p, const RectInt& box) {
        if (!tf.changesKnown) return;
        if (tf.changes.size() >= 256) {
            tf.changesKnown = false; // many changes: plain redraws
            tf.changes.clear();
            return;
        }
        tf.changes.push_back({box, DrawKey(p)});
    }

    void Refresh(TargetFrame& tf, OwnerCache& o, bool changed) {
        if (changed && !tf.full) {
            if (tf.cacheOf)
                tf.damage.Compare(o.pieces, scratchPieces,
                                  [&](const Piece& p, const RectInt& box) { NoteChange(tf, p, box); });
            else
                tf.damage.Compare(o.pieces, scratchPieces);
        }
        if (changed) o.pieces.swap(scratchPieces);
    }

    // An owner no longer drawn: its boxes are redrawn.
    static void Vanish(TargetFrame& tf, const OwnerCache& o) {
        if (tf.full) return;
        tf.damage.AddAll(o.pieces);
        if (tf.cacheOf)
            for (const Piece& p : o.pieces)
                NoteChange(tf, p, p.box);
    }

    // Builds (or confirms) a renderer's pieces in one camera's owners; false when the camera does
    // not draw it (no owner is made then). With cached layers about, pieces under a layer are made
    // for `layerState` (they are kept wherever they lie) and the pieces go to `eager` at once.
    bool VisitRenderer(TargetFrame& tf, std::unordered_map<uint64_t, OwnerCache>& owners,
                       const CameraState& cs, const CameraState& layerState, const Rect& view, Renderer* r,
                       std::vector<PieceRef>* eager) {
        ++visited;
        GameObject* go = r->gameObject();
        if (!go || go->layer < 0 || go->layer > 31 || !((cs.mask >> go->layer) & 1u)) return false;
        auto found = owners.find(r->CreationSerial());
        OwnerKind kind = found == owners.end() ? OwnerKind::Unknown : found->second.kind;
        if (kind == OwnerKind::Unknown) {
            kind = dynamic_cast<SpriteRenderer*>(r) ? OwnerKind::Sprite
                   : dynamic_cast<LineRenderer*>(r) ? OwnerKind::Line
                                                    : OwnerKind::Other;
        }
        if (kind == OwnerKind::Other) return false;
        // The kind stays with the serial (never reused), so the casts are checked once.
        auto* sr = kind == OwnerKind::Sprite ? static_cast<SpriteRenderer*>(r) : nullptr;
        auto* lr = kind == OwnerKind::Line ? static_cast<LineRenderer*>(r) : nullptr;
        const CachedLayer* layer = eager ? CachedLayer::Of(go) : nullptr;
        if (lr && !layer) {
            if (lr->positionCount() == 0) return false;
            Bounds b = lr->bounds();
            Vector3 mn = b.min(), mx = b.max();
            float pad = 2.0f / std::max(cs.mapping.ppu, 1e-6f);
            if (mx.x + pad < view.xMin() || mn.x - pad > view.xMax() || mx.y + pad < view.yMin() ||
                mn.y - pad > view.yMax())
                return false;
        }
        OwnerCache& o = found != owners.end() ? found->second : owners[r->CreationSerial()];
        o.kind = kind;
        o.seenFrame = frameNumber;
        scratchPieces.clear();
        const CameraState& pieceState = layer ? layerState : cs;
        if (sr)
            Refresh(tf, o, builder.SpritePieces(*sr, o, pieceState, scratchPieces));
        else
            Refresh(tf, o, builder.LinePieces(*lr, o, pieceState, scratchPieces));
        if (eager)
            for (auto& p : o.pieces) {
                if (layer)
                    layers.Add(layer, o, p);
                else
                    eager->push_back({&o, &p});
            }
        return true;
    }

    // Scene renderers and camera / world draw sources of every camera of the target. A map of
    // owners that followed the log last frame, under the same camera state and view and with the
    // shared draw state unchanged, looks only at the renderers logged since; otherwise it visits
    // every drawn renderer. While a cached layer is enabled every renderer is visited each frame
    // and the pieces are listed at once, as the layers compare theirs every frame.
    void CollectPieces(TargetFrame& tf, FrameStats& stats) {
        if (tf.camPieces.size() < tf.cams.size()) tf.camPieces.resize(tf.cams.size());
        const bool anyLayer = CachedLayer::AnyEnabled();
        tf.listed = anyLayer;
        if (anyLayer) tf.changesKnown = false; // layers mark boxes of their own
        for (size_t ci = 0; ci < tf.cams.size(); ++ci) {
            CameraEntry& ce = *tf.cams[ci];
            Camera* cam = tf.cameraObjects[ci];
            bool intoCache = tf.cacheOf != nullptr;
            bool showsCache = !intoCache && ce.shown != nullptr;
            const CameraState& cs = intoCache ? tf.level->state : ce.state;
            auto& owners = intoCache ? tf.level->owners : ce.owners;
            Rect view = intoCache ? ce.cache->Config().worldRect : cam->WorldView();
            auto& list = tf.camPieces[ci];
            std::vector<PieceRef>* eager = anyLayer ? &list : nullptr;
            // Pieces below a cached layer go to the layer, which gives one piece back.
            layers.Begin(cam->CreationSerial() * 2 + (intoCache ? 1 : 0), cs, frameNumber);
            CameraState layerState = cs;
            layerState.viewport = RenderLayers::Unlimited();
            OwnerTracking& tracking = intoCache ? ce.levelTracking[size_t(tf.cacheLevel)] : ce.tracking;
            bool walk = walkAll || anyLayer || tf.full || showsCache || tracking.frame == 0 ||
                        tracking.frame + 1 != frameNumber || !(tracking.view == view) ||
                        (!intoCache && ce.stateChanged);
            if (showsCache) {
                tracking.frame = 0; // no renderer owners here: the sweep below drops any left
            } else {
                if (walk) {
                    for (Renderer* r : AllRenderers())
                        VisitRenderer(tf, owners, cs, layerState, view, r, eager);
                } else {
                    for (auto& [serial, r] : changed) {
                        if (r && r->IsDrawn() && VisitRenderer(tf, owners, cs, layerState, view, r, nullptr))
                            continue;
                        if (!r || !r->IsDrawn()) ++visited;
                        auto gone = owners.find(serial);
                        if (gone == owners.end()) continue;
                        Vanish(tf, gone->second);
                        owners.erase(gone);
                    }
                }
                tracking.frame = frameNumber;
                tracking.view = view;
            }
            seenSources.clear();
            for (DrawSource* s : sources) {
                DrawSpace space = s->drawSpace();
                bool mine = false;
                if (space == DrawSpace::Camera) {
                    mine = !intoCache && s->drawCamera() == cam;
                } else if (space == DrawSpace::World && !showsCache) {
                    int layer = s->drawLayer();
                    mine = layer >= 0 && layer <= 31 && ((cs.mask >> layer) & 1u);
                }
                if (!mine) continue;
                OwnerCache& o = owners[s->DrawSerial()];
                o.seenFrame = frameNumber;
                seenSources.push_back(s->DrawSerial()); // ascending, as the sources are sorted
                scratchPieces.clear();
                builder.SourcePieces(*s, o, cam, tf.width, tf.height, cs.viewport,
                                     intoCache ? &cs.mapping : nullptr, scratchPieces);
                Refresh(tf, o, true);
                if (eager)
                    for (auto& p : o.pieces) {
                        if (p.layer)
                            layers.Add(p.layer, o, p);
                        else
                            list.push_back({&o, &p});
                    }
            }
            if (eager) stats.layersComposed += layers.End(tf.damage, tf.full, drawIntoLayer, list);
            auto drop = [&](std::unordered_map<uint64_t, OwnerCache>::iterator it) {
                Vanish(tf, it->second);
                return owners.erase(it);
            };
            if (walk) {
                // Renderers and sources this camera no longer draws.
                for (auto it = owners.begin(); it != owners.end();)
                    it = it->second.seenFrame != frameNumber ? drop(it) : std::next(it);
            } else {
                // Sources gone since the last frame.
                for (uint64_t key : tracking.sourceKeys)
                    if (!std::binary_search(seenSources.begin(), seenSources.end(), key))
                        if (auto it = owners.find(key); it != owners.end()) drop(it);
            }
            tracking.sourceKeys.swap(seenSources);
        }
    }

    // Every piece each camera of the target draws (listed only for a frame that draws, unless the
    // cached layers listed them already).
    void ListPieces(TargetFrame& tf) {
        if (tf.listed) return;
        tf.listed = true;
        if (tf.camPieces.size() < tf.cams.size()) tf.camPieces.resize(tf.cams.size());
        for (size_t ci = 0; ci < tf.cams.size(); ++ci) {
            CameraEntry& ce = *tf.cams[ci];
            auto& owners = tf.cacheOf ? tf.level->owners : ce.owners;
            auto& list = tf.camPieces[ci];
            list.clear();
            for (auto& [serial, o] : owners)
                for (auto& p : o.pieces)
                    list.push_back({&o, &p});
        }
    }

    // Overlay sources (and camera-space ones without a live camera), onto the screen.
    void CollectOverlay(TargetFrame& tf) {
        auto drawnByCamera = [&](DrawSource* s) {
            if (s->drawSpace() == DrawSpace::Overlay) return false;
            if (s->drawSpace() == DrawSpace::World) return true;
            Camera* dc = s->drawCamera();
            return dc && std::find(cams.begin(), cams.end(), dc) != cams.end();
        };
        for (DrawSource* s : sources) {
            if (drawnByCamera(s)) continue;
            OwnerCache& o = overlayOwners[s->DrawSerial()];
            o.seenFrame = frameNumber;
            scratchPieces.clear();
            builder.SourcePieces(*s, o, nullptr, tf.width, tf.height, {0, 0, tf.width, tf.height}, nullptr,
                                 scratchPieces);
            Refresh(tf, o, true);
            for (auto& p : o.pieces)
                tf.overlay.push_back({&o, &p});
        }
        for (auto it = overlayOwners.begin(); it != overlayOwners.end();) {
            if (it->second.seenFrame != frameNumber) {
                if (!tf.full) tf.damage.AddAll(it->second.pieces);
                it = overlayOwners.erase(it);
            } else {
                ++it;
            }
        }
    }

    // A cache that changed dirties what its camera shows of it.
    void AddCacheDamage(TargetFrame& tf) {
        for (CameraEntry* ce : tf.cams) {
            if (!ce->shown || !ce->hasState) continue;
            CacheCopy copy = ce->shown->CopyOf(ce->shownLevel, ce->state);
            for (TargetFrame* f : frames)
                if (f->cacheOf && f->cacheOf->cache.get() == ce->shown && f->cacheLevel == ce->shownLevel) {
                    for (const RectInt& b : f->damage.Boxes())
                        tf.damage.Add(ce->shown->BoxOnTarget(copy, b));
                    for (const RectInt& b : f->cacheDrawn)
                        tf.damage.Add(ce->shown->BoxOnTarget(copy, b));
                }
        }
    }

    // ---------------------------------------------------------------- drawing
    // `clip` and the pieces are in target pixels; the bitmap holds the target from (offsetX, offsetY)
    // on (a cache tile).
    int DrawPieces(Bitmap& bitmap, std::vector<PieceRef>& list, const RectInt& clip, int offsetX = 0,
                   int offsetY = 0) {
        std::stable_sort(list.begin(), list.end(),
                         [](const PieceRef& a, const PieceRef& b) { return a.piece->key < b.piece->key; });
        int calls = 0;
        const OwnerCache* lastOutline = nullptr; // an owner's outline pieces sort together: drawn once
        for (const PieceRef& ref : list) {
            const OwnerCache* o = ref.owner;
            const Piece* p = ref.piece;
            RectInt c = p->clipped ? IntersectRect(clip, p->clip) : clip;
            if (c.Empty()) continue;
            if (p->layerPixels) {
                CopyLayer(bitmap, {c.x - offsetX, c.y - offsetY, c.width, c.height}, *p->layerPixels,
                          p->box.x - offsetX, p->box.y - offsetY);
                ++calls;
                continue;
            }
            if (p->outline) {
                if (o == lastOutline) continue;
                lastOutline = o;
                Raster::FillPolygon(bitmap, c, o->outline.data(), int(o->outline.size()), o->outlineBox,
                                    o->outlineColor, offsetX, offsetY);
                ++calls;
                continue;
            }
            TextureView view;
            if (p->texture) {
                view.bitmap = textures.Pixels(*p->texture, p->mipLevel);
                view.bilinear = p->texture->filterMode != FilterMode::Point;
                if (!view.bitmap) continue;
                if (p->imageRect) {
                    view.coverage = textures.Coverage(*p->texture, p->mipLevel);
                    Raster::DrawImageRect(bitmap, c, o->vertices[size_t(ImageRectCorner(o->indices, *p, 0))],
                                          o->vertices[size_t(ImageRectCorner(o->indices, *p, 2))], view,
                                          offsetX, offsetY);
                    ++calls;
                    continue;
                }
            }
            const RasterVertex* vertices = o->vertices.data();
            const int* indices = o->indices.data() + p->firstIndex;
            if (offsetX != 0 || offsetY != 0) {
                // The piece's vertices moved into the bitmap's pixels.
                int lo = INT32_MAX, hi = -1;
                for (int i = 0; i < p->indexCount; ++i)
                    lo = std::min(lo, indices[i]), hi = std::max(hi, indices[i]);
                if (hi < 0) continue;
                if (shifted.size() < size_t(hi) + 1) shifted.resize(size_t(hi) + 1);
                const float dx = float(offsetX), dy = float(offsetY);
                for (int i = lo; i <= hi; ++i) {
                    RasterVertex v = vertices[i];
                    v.x -= dx;
                    v.y -= dy;
                    shifted[size_t(i)] = v;
                }
                vertices = shifted.data();
                c = {c.x - offsetX, c.y - offsetY, c.width, c.height};
            }
            Raster::DrawTriangles(bitmap, c, vertices, indices, p->indexCount, p->texture ? &view : nullptr);
            ++calls;
        }
        return calls;
    }

    // Redraws the target's dirty boxes: clear as the cameras would, then every piece touching them.
    void Redraw(TargetFrame& t, FrameStats& stats) {
        if (t.full) t.damage.AddEverything();
        t.damage.Merge();
        if (t.damage.Empty()) return;
        ListPieces(t);
        Bitmap& bitmap = *t.bitmap;
        uint32_t base = t.isScreen ? 0xFF000000u : 0u;
        camDrew.assign(t.cams.size(), false);
        for (const RectInt& r : t.damage.Boxes()) {
            ++stats.dirtyRects;
            stats.dirtyPixels += int64_t(r.width) * r.height;
            // A camera that copies its picture cache over the whole box replaces what the cameras
            // before it drew there; pixels the first camera clears need no clearing below it.
            CacheCopy copy;
            size_t from = 0;
            for (size_t c = t.cams.size(); c-- > 1 && from == 0;) {
                const CameraEntry& ce = *t.cams[c];
                if (ce.shown && ce.state.clear == CameraClearFlags::SolidColor &&
                    IntersectRect(r, ce.state.viewport) == r &&
                    IntersectRect(r, ce.shown->CopyOf(ce.shownLevel, ce.state).covered) == r)
                    from = c;
            }
            const CameraState* first = t.cams.empty() ? nullptr : &t.cams[from]->state;
            if (from == 0 && (!first || first->clear != CameraClearFlags::SolidColor ||
                              !(IntersectRect(r, first->viewport) == r)))
                Raster::Fill(bitmap, r, base);
            for (size_t c = from; c < t.cams.size(); ++c) {
                CameraEntry& ce = *t.cams[c];
                const CameraState& cs = ce.state;
                RectInt v = IntersectRect(r, cs.viewport);
                if (v.Empty()) continue;
                camDrew[c] = true;
                bool showsCache = ce.shown != nullptr;
                if (showsCache) copy = ce.shown->CopyOf(ce.shownLevel, cs);
                if (cs.clear == CameraClearFlags::SolidColor &&
                    !(showsCache && IntersectRect(v, copy.covered) == v))
                    Raster::Fill(bitmap, v, cs.background);
                if (showsCache) {
                    RectInt shown = IntersectRect(v, copy.covered);
                    if (!shown.Empty()) {
                        // One copy, however many tiles it reads.
                        ce.shown->CopyTo(bitmap, shown, copy, cs.clear != CameraClearFlags::SolidColor);
                        ++stats.piecesDrawn;
                    }
                }
                drawList.clear();
                for (auto& pr : t.camPieces[c])
                    if (RectsOverlap(pr.piece->box, v)) drawList.push_back(pr);
                stats.piecesDrawn += DrawPieces(bitmap, drawList, v);
            }
            if (t.isScreen && !t.overlay.empty()) {
                drawList.clear();
                for (auto& pr : t.overlay)
                    if (RectsOverlap(pr.piece->box, r)) drawList.push_back(pr);
                stats.piecesDrawn += DrawPieces(bitmap, drawList, r);
            }
        }
        for (bool d : camDrew)
            stats.camerasDrawn += d ? 1 : 0;
    }

    // A picture cache's level: the tiles its camera's view reads are brought up to date (or made),
    // changed tiles it does not read are dropped.
    void ComposeCache(TargetFrame& t, FrameStats& stats) {
        if (t.full) t.damage.AddEverything();
        t.damage.Merge();
        CameraEntry& ce = *t.cacheOf;
        const CameraState& cs = t.level->state;
        const uint32_t clear = cs.clear == CameraClearFlags::SolidColor ? cs.background : 0;
        int drawnBefore = stats.piecesDrawn;
        PictureCache& cache = *ce.cache;
        // Draws the pieces within `clip` whose DrawKey is at least `from` (when set) and below
        // `to` (when set).
        auto draw = [&](const CacheTile& tile, Bitmap& into, const RectInt& clip, const SortKey* from,
                        const SortKey* to) {
            drawList.clear();
            for (auto& pr : t.camPieces[0]) {
                if (!RectsOverlap(pr.piece->box, clip)) continue;
                if ((from && DrawKey(*pr.piece) < *from) || (to && !(DrawKey(*pr.piece) < *to))) continue;
                drawList.push_back(pr);
            }
            stats.piecesDrawn += DrawPieces(into, drawList, clip, tile.rect.x, tile.rect.y);
        };
        auto local = [](const CacheTile& tile, const RectInt& r) {
            return RectInt{r.x - tile.rect.x, r.y - tile.rect.y, r.width, r.height};
        };
        cache.Update(
            t.cacheLevel, t.cacheNeeded, t.damage.Boxes(), t.full, frameNumber,
            [&](CacheTile& tile, const RectInt& clip) {
                ++stats.dirtyRects;
                ListPieces(t);
                // The lowest piece changed here: what lies below it is kept and copied back, so a
                // stroke being drawn costs itself, not the strokes under it.
                bool changedHere = false;
                SortKey lowest;
                for (const auto& [box, key] : t.changes)
                    if (RectsOverlap(box, clip) && (!changedHere || key < lowest))
                        lowest = key, changedHere = true;
                const bool known = t.changesKnown && changedHere;
                const bool again = known && tile.changedFrame + PictureCache::againFrames >= frameNumber &&
                                   tile.changedKey == lowest;
                if (known) tile.changedKey = lowest, tile.changedFrame = frameNumber;
                // Kept while nothing below its key changed; a higher key (a stroke begun above the
                // last) gets what lies between drawn into it.
                if (tile.below && (!known || lowest < tile.below->key)) cache.DropBelow(tile);
                if (tile.below && tile.below->key < lowest) {
                    const RectInt made = tile.below->MadeBox(tile.rect);
                    if (!made.Empty()) draw(tile, tile.below->pixels, made, &tile.below->key, &lowest);
                    tile.below->key = lowest;
                }
                if (!tile.below && !again) {
                    stats.dirtyPixels += int64_t(clip.width) * clip.height;
                    Raster::Fill(tile.pixels, local(tile, clip), clear);
                    draw(tile, tile.pixels, clip, nullptr, nullptr);
                    return;
                }
                // What lies below is drawn once per cell (whole cells, so it is drawn seldom as a
                // stroke moves on), then copied back wherever the tile changes.
                CacheBelow& below = cache.BelowOf(tile, lowest, frameNumber);
                const RectInt fresh = below.Missing(tile.rect, clip);
                if (!fresh.Empty()) {
                    Raster::Fill(below.pixels, local(tile, fresh), clear);
                    draw(tile, below.pixels, fresh, nullptr, &lowest);
                    below.Mark(tile.rect, fresh);
                }
                stats.dirtyPixels += int64_t(clip.width) * clip.height;
                Raster::ScaledCopy(tile.pixels, local(tile, clip), below.pixels, 0, 0, 1, 1, false);
                draw(tile, tile.pixels, clip, &lowest, nullptr);
            },
            t.cacheDrawn);
        if (stats.piecesDrawn > drawnBefore || !t.cacheDrawn.empty()) ++stats.camerasDrawn;
        stats.cacheBytes += int64_t(ce.cache->TileBytes());
    }

    void ForgetUnusedTargets() {
        for (auto& [serial, ce] : cameras)
            if (ce.cache) ce.cache->Settle(frameNumber);
        for (auto it = targets.begin(); it != targets.end();) {
            if (it->second.seenFrame != frameNumber)
                it = targets.erase(it); // drawn into again later: starts fresh
            else
                ++it;
        }
    }
};

RenderSystem::RenderSystem(GraphicsDevice* d) : device(d), impl(std::make_unique<Impl>(d)) {
    if (!d) {
        Debug::LogError("RenderSystem: no graphics device; nothing will be drawn");
        RenderLog::RemoveReader(impl->logReader); // never reads: keeps no log
        impl->logReader = 0;
    }
    currentSystem = this;
}

RenderSystem::~RenderSystem() {
    RenderLog::RemoveReader(impl->logReader);
    if (currentSystem == this) currentSystem = nullptr;
}

RenderSystem* RenderSystem::Current() {
    return currentSystem;
}

void RenderSystem::InvalidateAll() {
    impl->invalidateAll = true;
}

void RenderSystem::Render() {
    stats = {};
    if (!device) return;
    Impl& m = *impl;
    static uint64_t passes = 0; // across render systems: each pass its own number
    const uint64_t pass = ++passes;
    m.builder.SetPass(pass);
    m.forceFull = forceFullRedraw;
    bool screenFull = m.BeginFrame();
    m.GatherTargets();
    m.ForgetVanishedCameras();
    m.CollectSourcesAndRenderers(pass);
    bool screenChanged = false;
    for (TargetFrame* tf : m.frames) {
        if (!m.PrepareTarget(*tf, screenFull)) continue;
        m.CollectCameras(*tf);
        m.CollectPieces(*tf, stats);
        if (tf->isScreen) m.CollectOverlay(*tf);
        for (auto& [tid, view] : m.vanishedViews)
            if (tf->targetId == tid) tf->damage.Add(view);
        if (!tf->full && !tf->cacheOf) m.AddCacheDamage(*tf);
        if (tf->cacheOf)
            m.ComposeCache(*tf, stats);
        else
            m.Redraw(*tf, stats);
        // Drawn now, so whatever shows this render texture later in the frame sees its new version.
        if (!tf->isScreen && !tf->cacheOf && !tf->damage.Empty())
            const_cast<RenderTexture*>(m.TargetTexture(tf->targetId))->MarkContentChanged();
        if (tf->isScreen) screenChanged = !tf->damage.Empty();
    }
    m.ForgetUnusedTargets();
    stats.renderersVisited = m.visited;
    m.layers.EndFrame(m.frameNumber);
    m.invalidateAll = false;
    m.hasFrame = true;
    m.builder.SetPass(0);
    Present(screenChanged);
}

void RenderSystem::Present(bool screenChanged) {
    Impl& m = *impl;
    m.presentBoxes.clear();
    if (screenChanged)
        for (TargetFrame* tf : m.frames)
            if (tf->isScreen) m.presentBoxes = tf->damage.Boxes();
    device->Present(m.screen, m.presentBoxes);
    stats.presented = screenChanged;
}

Image RenderSystem::CaptureScreen() {
    Impl& m = *impl;
    if (!device || !m.hasFrame) return {};
    // The screen is opaque whatever alpha the cameras cleared with.
    return m.screen.ToImage(true);
}

Image RenderSystem::ReadRenderTexture(const RenderTexture& texture) {
    const Bitmap* c = impl->textures.FindTarget(texture.id());
    if (!c) return {};
    return c->ToImage(false);
}

} // namespace Korvane::Engine
