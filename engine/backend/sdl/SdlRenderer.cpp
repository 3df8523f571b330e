// SDL_Renderer back end: per-renderer texture uploads, batches through SDL_RenderGeometryRaw,
// clip rectangles, read-back and PNG output.
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/backend/sdl/SdlSoftwareGeometry.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

static_assert(offsetof(Vertex, r) + 4 == offsetof(Vertex, u), "Vertex colour must be four bytes like SDL_Color");

}  // namespace

// A texture as this renderer holds it: the SDL upload and, for the compositor, premultiplied words;
// each made on first use and brought up to date from the texture's changed rectangles.
class SdlRenderer::Handle : public Texture2D::BackendHandle {
public:
    Handle(SdlRenderer* owner, Texture2D* texture) : owner_(owner), texture_(texture) {}
    ~Handle() override {
        if (sdl) SDL_DestroyTexture(sdl);
        owner_->forgetTexture(texture_);
    }
    SDL_Texture* sdl = nullptr;
    uint64_t sdlRevision = 0;  // 0: never uploaded; a failed upload keeps sdl null for its revision
    pixels::PremultipliedImage cpu;
    // The texture's pixels while bands are still to convert: kept here, so a texture whose own
    // copy was released is decoded again once for this renderer, not once a band.
    std::shared_ptr<const Image> source;
    uint64_t cpuRevision = 0;
    std::vector<bool> cpuBands;  // which bands of kBandRows rows are converted
    static constexpr int kBandRows = 64;

private:
    SdlRenderer* owner_;
    Texture2D* texture_;
};

SdlRenderer::SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool preferAccelerated, bool vsync) {
    if (!window) return nullptr;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = window;
    if (preferAccelerated) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        r->renderer_ = SDL_CreateRenderer(window, -1, flags);
        if (!r->renderer_) ENG_LOGW("render", "no accelerated renderer (%s); drawing in software", SDL_GetError());
    }
    r->kind_ = Kind::Accelerated;
    if (!r->renderer_) {
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        r->kind_ = Kind::Software;
    }
    if (!r->renderer_) {
        ENG_LOGE("render", "cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
        if (info.flags & SDL_RENDERER_SOFTWARE) r->kind_ = Kind::Software;
        // Pictures larger than the GPU takes are then refused when decoded, not when drawn.
        image::limitSide(info.max_texture_width);
        image::limitSide(info.max_texture_height);
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createWithHiddenWindow(int width, int height, bool preferAccelerated) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENG_LOGE("render", "no display for a window (%s)", SDL_GetError());
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow("render", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_HIDDEN);
    if (!window) {
        ENG_LOGE("render", "cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto r = createForWindow(window, preferAccelerated, false);
    if (!r) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    r->ownsWindow_ = true;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        ENG_LOGE("render", "offscreen size %dx%d refused", width, height);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->kind_ = Kind::Offscreen;
    // ARGB8888 is the format SDL's software blitters are fastest on.
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!r->surface_) {
        ENG_LOGE("render", "cannot create a %dx%d offscreen surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        ENG_LOGE("render", "cannot create the offscreen renderer: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
    r->setSoftwareCompositing(true);
    return r;
}

void SdlRenderer::setSoftwareCompositing(bool on) {
    if (!on || kind_ != Kind::Offscreen || !surface_) {
        compositor_.reset();
        compositing_ = {};
        return;
    }
    if (compositor_) return;
    sdlsw::TextureSource source{[this](Texture2D* t) { return upload(t); },
                                [this](Texture2D* t, int first, int count) { return cpuPixels(t, first, count); }};
    compositor_ = std::make_unique<sdlsw::Compositor>(renderer_, surface_, std::move(source));
}

void SdlRenderer::forgetTexture(Texture2D* texture) {
    uploaded_.erase(texture);
    if (compositor_) compositor_->forget(texture);
}

SdlRenderer::~SdlRenderer() {
    // Uploads die before the renderer that owns them; the set shrinks as each handle goes.
    std::vector<Texture2D*> textures(uploaded_.begin(), uploaded_.end());
    for (Texture2D* t : textures) t->dropBackendHandle(this);
    if (framePixels_) surface_->pixels = framePixels_;  // SDL frees its own pixels, never the stand-in
    recording_ = nullptr;
    layers_.clear();
    dropRecordTarget();
    compositor_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ownsWindow_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::string SdlRenderer::driverName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name ? info.name : "unknown";
}

Size SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    if (surface_) return {float(surface_->w), float(surface_->h)};
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderer::beginFrame(const Viewport& viewport, Size design, Color4B border) {
    if (recording_) {
        // A frame that ended inside a still layer (an exception past the visit): its picture is
        // unfinished, and the target must be the output again.
        recording_->valid = false;
        recording_ = nullptr;
        stopRecordingBounds();
        if (kind_ == Kind::Accelerated) SDL_SetRenderTarget(renderer_, nullptr);
        if (framePixels_) {
            SDL_RenderFlush(renderer_);
            surface_->pixels = framePixels_;
            framePixels_ = nullptr;
            std::fill(layerPixels_.begin(), layerPixels_.end(), 0u);
        }
    }
    ++frameNumber_;
    dropLayers(false);
    if (recordTarget_ && frameNumber_ - lastRecordFrame_ > kLayerKeepFrames) dropRecordTarget();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (compositor_) {
        compositor_->beginFrame();
        compositor_->clearLater(SDL_MapRGBA(surface_->format, border.r, border.g, border.b, border.a));
    } else {
        SDL_SetRenderDrawColor(renderer_, border.r, border.g, border.b, border.a);
        SDL_RenderClear(renderer_);
    }
    beginBatchFrame(viewport, design);
}

void SdlRenderer::endFrame() {
    endBatchFrame();
    if (compositor_) compositor_->finishFrame();
    compositing_ = compositor_ ? compositor_->stats() : pixels::CompositingStats{};
    if (window_) SDL_RenderPresent(renderer_);
}

void SdlRenderer::renderScene(Director& director, bool fitToOutput) {
    const Size design = director.getDesignSize();
    Viewport vp = fitToOutput ? computeShowAll(outputSize(), design) : director.getViewport();
    beginFrame(vp, design);
    director.drawScene(*this);
    endFrame();
}

void SdlRenderer::renderNode(Node& root, Size design) {
    beginFrame(computeShowAll(outputSize(), design), design);
    root.visit(*this, AffineTransform::identity(), DrawState{});
    endFrame();
}

SdlRenderer::Handle* SdlRenderer::handleFor(Texture2D* texture) {
    if (auto* h = static_cast<Handle*>(texture->getBackendHandle(this))) return h;
    auto made = std::make_unique<Handle>(this, texture);
    Handle* h = made.get();
    texture->setBackendHandle(this, std::move(made));
    uploaded_.insert(texture);
    return h;
}

SDL_Texture* SdlRenderer::upload(Texture2D* texture) {
    Handle* h = handleFor(texture);
    const uint64_t revision = texture->getRevision();
    if (h->sdlRevision == revision) return h->sdl;
    const std::shared_ptr<const Image> pixels = texture->pixels();
    const Image& image = *pixels;
    // The software kinds keep textures in ARGB8888, the target's format, which their blitters are
    // fastest on; the accelerated ones take the RGBA bytes as they are.
    const bool software = kind_ != Kind::Accelerated;
    auto send = [&](const SDL_Rect& r) {
        const uint8_t* rows = image.pixel(r.x, r.y);
        if (!software) return SDL_UpdateTexture(h->sdl, &r, rows, image.width * 4) == 0;
        converted_.resize(size_t(r.w) * size_t(r.h) * 4);
        return SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGBA32, rows, image.width * 4, SDL_PIXELFORMAT_ARGB8888,
                                 converted_.data(), r.w * 4) == 0 &&
               SDL_UpdateTexture(h->sdl, &r, converted_.data(), r.w * 4) == 0;
    };
    if (h->sdl && h->sdlRevision != 0) {
        // A shared atlas page changes a rectangle at a time: send only what changed.
        if (auto changed = texture->changedSince(h->sdlRevision)) {
            const SDL_Rect r{int(changed->minX()), int(changed->minY()), int(changed->size.width),
                             int(changed->size.height)};
            if (r.w <= 0 || r.h <= 0 || send(r)) {
                h->sdlRevision = revision;
                return h->sdl;
            }
        }
        SDL_DestroyTexture(h->sdl);
        h->sdl = nullptr;
    }
    h->sdl = SDL_CreateTexture(renderer_, software ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                               SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (h->sdl && !send({0, 0, image.width, image.height})) {
        SDL_DestroyTexture(h->sdl);
        h->sdl = nullptr;
    }
    h->sdlRevision = revision;
    if (!h->sdl) {
        // The empty handle remembers the failure so it is logged and tried once per revision.
        ENG_LOGE("render", "cannot upload texture %s (%dx%d): %s; it draws nothing", texture->getPath().c_str(),
                 image.width, image.height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(h->sdl, SDL_BLENDMODE_BLEND);
    // Smooth scaling costs the software blitters a slow path; they draw nearest.
    SDL_SetTextureScaleMode(h->sdl, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The GPU holds the picture now: a texture that can decode its pixels again drops its CPU copy.
    // The software kinds keep it, since their compositor reads it band by band.
    if (!software) texture->releaseCpuPixels();
    return h->sdl;
}

void SdlRenderer::prepare(Texture2D* texture) {
    if (texture && kind_ == Kind::Accelerated) upload(texture);
}

// Converted by bands of rows, as quads need them: a sheet of a hundred pictures of which a screen
// draws three costs three bands, not the whole sheet.
const pixels::PremultipliedImage* SdlRenderer::cpuPixels(Texture2D* texture, int firstRow, int rows) {
    Handle* h = handleFor(texture);
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    const int band = Handle::kBandRows;
    auto convert = [&](const pixels::PixelRect& part) {
        if (!h->source) h->source = texture->pixels();
        pixels::premultiply(*h->source, part, h->cpu);
    };
    if (h->cpuRevision != texture->getRevision()) {
        h->source.reset();  // the pixels changed: what this renderer held is stale
        std::optional<Rect> changed;
        if (h->cpuRevision != 0 && h->cpu.width == width && h->cpu.height == height)
            changed = texture->changedSince(h->cpuRevision);
        if (changed) {
            // Bands already converted take the changed rectangle now; the others wait for a draw.
            const int x = int(changed->minX()), y = int(changed->minY());
            const int w = int(changed->size.width), hgt = int(changed->size.height);
            for (int b = y / band; w > 0 && b < int(h->cpuBands.size()) && b * band < y + hgt; ++b) {
                const int top = std::max(y, b * band), bottom = std::min(y + hgt, (b + 1) * band);
                if (h->cpuBands[size_t(b)]) convert({x, top, w, bottom - top});
            }
        } else {
            h->cpu.width = width;
            h->cpu.height = height;
            h->cpu.words.resize(size_t(width) * size_t(height));
            h->cpuBands.assign(size_t((height + band - 1) / band), false);
        }
        h->cpuRevision = texture->getRevision();
    }
    const int last = std::min(height, firstRow + rows);
    for (int b = std::max(0, firstRow) / band; b * band < last; ++b) {
        if (h->cpuBands[size_t(b)]) continue;
        convert({0, b * band, width, std::min(band, height - b * band)});
        h->cpuBands[size_t(b)] = true;
    }
    h->cpu.opaque = texture->isOpaque();
    // Every band converted: the premultiplied copy is all this renderer reads from now on.
    if (h->source && std::all_of(h->cpuBands.begin(), h->cpuBands.end(), [](bool b) { return b; })) h->source.reset();
    return &h->cpu;
}

void SdlRenderer::submit(Texture2D* texture, const Vertex* v, int vertexCount, const int* indices, int indexCount) {
    // Opaque pictures drawn at full opacity need no blending (the table's background).
    bool opaque = texture && texture->isOpaque();
    for (int i = 0; opaque && i < vertexCount; ++i) opaque = v[i].a == 255;
    bool ok;
    if (compositor_) {
        ok = compositor_->drawBatch(texture, opaque, v, vertexCount, indices, indexCount);
    } else {
        SDL_Texture* sdl = nullptr;
        if (texture) {
            sdl = upload(texture);
            if (!sdl) return;
            SDL_SetTextureBlendMode(sdl, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        if (kind_ == Kind::Accelerated) {
            ok = SDL_RenderGeometryRaw(renderer_, sdl, &v[0].x, int(sizeof(Vertex)),
                                       reinterpret_cast<const SDL_Color*>(&v[0].r), int(sizeof(Vertex)), &v[0].u,
                                       int(sizeof(Vertex)), vertexCount, indices, indexCount, int(sizeof(int))) == 0;
        } else {
            ok = sdlsw::drawBatch(renderer_, sdl, opaque, v, vertexCount, indices, indexCount, scratch_);
        }
    }
    if (!ok) {
        static bool reported = false;
        if (!reported) ENG_LOGE("render", "drawing triangles failed: %s; the frame misses them", SDL_GetError());
        reported = true;
    }
}

void SdlRenderer::applyClip(const std::optional<Rect>& pixelRect) {
    if (!pixelRect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (compositor_) compositor_->setClip({0, 0, surface_->w, surface_->h});
        return;
    }
    SDL_Rect r{int(pixelRect->minX()), int(pixelRect->minY()), int(pixelRect->size.width), int(pixelRect->size.height)};
    SDL_RenderSetClipRect(renderer_, &r);
    if (compositor_) compositor_->setClip({r.x, r.y, r.w, r.h});
}

std::optional<Color4B> SdlRenderer::readPixel(int x, int y) const {
    Size out = outputSize();
    if (x < 0 || y < 0 || x >= int(out.width) || y >= int(out.height)) return std::nullopt;
    if (surface_) {
        SDL_LockSurface(surface_);
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
        Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
        SDL_UnlockSurface(surface_);
        Color4B c;
        SDL_GetRGBA(px, surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    Uint32 px = 0;
    SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, &px, 4) != 0) return std::nullopt;
    const auto* b = reinterpret_cast<const uint8_t*>(&px);
    return Color4B{b[0], b[1], b[2], b[3]};
}

std::optional<Image> SdlRenderer::readPixels() const {
    Size out = outputSize();
    Image image = Image::blank(int(out.width), int(out.height));
    if (image.empty()) return std::nullopt;
    if (surface_) {
        if (SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels, surface_->pitch,
                              SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0)
            return std::nullopt;
    } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) !=
               0) {
        ENG_LOGE("render", "cannot read the frame back: %s", SDL_GetError());
        return std::nullopt;
    }
    // The frame is what the player sees: no see-through pixels in the file.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool SdlRenderer::savePng(const std::string& path) const {
    auto image = readPixels();
    if (!image) {
        ENG_LOGE("render", "screenshot %s failed: the frame could not be read", path.c_str());
        return false;
    }
    return image::savePng(*image, path);
}

}  // namespace eng
