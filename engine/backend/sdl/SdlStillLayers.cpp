// Still layers on SDL: a subtree drawn once into a picture and shown from it while nothing in it
// changes. The accelerated kind records into a render target texture the size of the output; the
// offscreen kind points its surface at a clear stand-in buffer while the subtree draws (SDL and the
// compositor write wherever the surface's pixels are), reads the drawn box out and keeps it as
// premultiplied words for the compositor.
//
// Either way the subtree's straight-alpha draws land on a transparent target with SDL's "blend"
// (colour: src * a + dst * (1 - a); alpha: a + dst_a * (1 - a)), which is source-over with a
// premultiplied destination: the picture holds premultiplied colours, and showing it is
// source-over of premultiplied colours (one, one minus source alpha), within rounding of drawing
// the subtree directly.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlSoftwareGeometry.h"
#include "engine/base/Log.h"

namespace eng {

SdlRenderer::StillLayer::~StillLayer() {
    if (texture) SDL_DestroyTexture(texture);
}

namespace {
// The least alpha a recorded pixel may have and still count as opaque (see endStillLayer).
constexpr uint32_t kOpaqueAfterRounding = 252;
bool sameTransform(const AffineTransform& a, const AffineTransform& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

SDL_BlendMode premultipliedOver() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
}  // namespace

void SdlRenderer::setStillLayersEnabled(bool on) {
    layersOn_ = on;
    if (!on) dropLayers(true);
}

bool SdlRenderer::stillLayersEnabled() const {
    return layersOn_ && !layersUnsupported_ && (kind_ == Kind::Accelerated || (kind_ == Kind::Offscreen && surface_));
}

void SdlRenderer::renderTargetsLost() {
    // The textures may be gone with the device; new ones are made as the layers render again.
    dropLayers(true);
    dropRecordTarget();
}

void SdlRenderer::dropRecordTarget() {
    if (recordTarget_) SDL_DestroyTexture(recordTarget_);
    recordTarget_ = nullptr;
    recordW_ = recordH_ = 0;
}

void SdlRenderer::dropLayers(bool all) {
    for (auto it = layers_.begin(); it != layers_.end();) {
        if (it->second.get() != recording_ && (all || frameNumber_ - it->second->lastUsed > kLayerKeepFrames))
            it = layers_.erase(it);
        else
            ++it;
    }
}

pixels::PixelTarget SdlRenderer::surfaceTarget() const {
    return {static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
}

bool SdlRenderer::layerMatches(const StillLayer& layer, const LayerStamp& stamp) const {
    const Size out = outputSize();
    return layer.valid && layer.stamp == stamp && sameTransform(layer.toPixels, designToPixels()) &&
           layer.clip == clipRect() && layer.outputW == int(out.width) && layer.outputH == int(out.height);
}

bool SdlRenderer::drawStillLayer(const void* key, const LayerStamp& stamp) {
    if (!stillLayersEnabled()) return false;
    auto it = layers_.find(key);
    if (it == layers_.end() || !layerMatches(*it->second, stamp)) return false;
    // A clean layer inside one being recorded is shown into that one's picture like any draw.
    flush();
    showLayer(*it->second);
    countStillLayer(false);
    return true;
}

bool SdlRenderer::beginStillLayer(const void* key, const LayerStamp& stamp) {
    if (!stillLayersEnabled() || recording_) return false;
    flush();  // what lies under the layer goes out first
    const Size out = outputSize();
    const int w = int(out.width), h = int(out.height);
    std::unique_ptr<StillLayer>& slot = layers_[key];
    if (!slot) slot = std::make_unique<StillLayer>();
    StillLayer& layer = *slot;
    layer.valid = false;
    if (layer.busy) {
        // Recording a picture a frame would only waste it: draw directly until a frame goes by
        // with the stamp unchanged.
        layer.lastUsed = frameNumber_;
        if (!(layer.stamp == stamp)) {
            layer.stamp = stamp;
            return false;
        }
        layer.busy = false;
        layer.recordedRun = 0;
    }
    if (kind_ == Kind::Accelerated) {
        if (recordTarget_ && (recordW_ != w || recordH_ != h)) dropRecordTarget();
        if (!recordTarget_) {
            recordTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            // Only ever copied from, word for word, into a layer's own picture.
            if (!recordTarget_ || SDL_SetTextureBlendMode(recordTarget_, SDL_BLENDMODE_NONE) != 0) {
                ENG_LOGW("render", "no render targets (%s); still layers draw directly", SDL_GetError());
                dropRecordTarget();
                layersUnsupported_ = true;
                layers_.erase(key);
                return false;
            }
            SDL_SetTextureScaleMode(recordTarget_, SDL_ScaleModeNearest);
            recordW_ = w, recordH_ = h;
        }
        if (SDL_SetRenderTarget(renderer_, recordTarget_) != 0) {
            ENG_LOGW("render", "cannot draw into a still layer's texture (%s); it draws directly", SDL_GetError());
            SDL_SetRenderTarget(renderer_, nullptr);
            reapplyClip();
            layers_.erase(key);
            return false;
        }
        // Transparent black under the subtree (the target is shared, so all of it).
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        reapplyClip();
        lastRecordFrame_ = frameNumber_;
    } else {
        // Drawn into a transparent stand-in for the surface's pixels: SDL and the compositor write
        // wherever the surface points, and the frame's pixels are left alone meanwhile.
        if (compositor_) compositor_->settleClear();
        SDL_RenderFlush(renderer_);
        const size_t words = size_t(surface_->h) * size_t(surface_->pitch / 4);
        if (layerPixels_.size() != words) layerPixels_.assign(words, 0);
        framePixels_ = surface_->pixels;
        surface_->pixels = layerPixels_.data();
    }
    layer.recordedRun = layer.lastRecorded != 0 && layer.lastRecorded + 1 == frameNumber_ ? layer.recordedRun + 1 : 0;
    layer.lastRecorded = frameNumber_;
    layer.stamp = stamp;
    layer.toPixels = designToPixels();
    layer.clip = clipRect();
    layer.outputW = w;
    layer.outputH = h;
    recording_ = &layer;
    startRecordingBounds();
    return true;
}

void SdlRenderer::endStillLayer() {
    if (!recording_) return;
    flush();
    StillLayer& layer = *recording_;
    recording_ = nullptr;
    // The box of what was drawn, a pixel wider all round for the back ends' rounding, on the clip.
    pixels::PixelRect box;
    if (std::optional<Rect> drawn = stopRecordingBounds()) {
        const int x0 = int(std::floor(drawn->minX())) - 1, y0 = int(std::floor(drawn->minY())) - 1;
        const int x1 = int(std::ceil(drawn->maxX())) + 1, y1 = int(std::ceil(drawn->maxY())) + 1;
        const Rect& c = layer.clip;
        box = pixels::intersect({x0, y0, x1 - x0, y1 - y0},
                                {int(c.minX()), int(c.minY()), int(c.size.width), int(c.size.height)});
        box = pixels::intersect(box, {0, 0, layer.outputW, layer.outputH});
    }
    layer.bounds = box;
    bool kept = true;
    if (kind_ == Kind::Accelerated) {
        kept = box.empty() || keepRecordedBox(layer, box);
        SDL_SetRenderTarget(renderer_, nullptr);
        reapplyClip();
    } else {
        SDL_RenderFlush(renderer_);
        const pixels::PixelTarget t = surfaceTarget();
        pixels::PremultipliedImage& image = layer.image;
        image.width = box.empty() ? 0 : box.w;
        image.height = box.empty() ? 0 : box.h;
        image.words.resize(size_t(image.width) * size_t(image.height));
        image.opaque = true;
        for (int y = 0; y < image.height; ++y) {
            const uint32_t* row = t.words + size_t(box.y + y) * size_t(t.pitch) + size_t(box.x);
            uint32_t* to = image.row(y);
            for (int x = 0; x < image.width; ++x) {
                // SDL may leave colour under a zero alpha; premultiplied, that pixel is nothing.
                // SDL's blend of a see-through picture over an opaque pixel rounds the alpha down
                // to 253 or 254; such a pixel is opaque (its colour is off by at most a unit or two),
                // and taking it as such lets an opaque felt be copied rather than blended over a
                // cleared frame.
                uint32_t word = row[x];
                const uint32_t alpha = word >> 24;
                if (alpha == 0)
                    word = 0;
                else if (alpha >= kOpaqueAfterRounding)
                    word |= 0xff000000u;
                to[x] = word;
                image.opaque = image.opaque && alpha >= kOpaqueAfterRounding;
            }
        }
        // Clear again for the next recording: the box, and a margin for SDL's rounding.
        const pixels::PixelRect used{box.x - 2, box.y - 2, box.w + 4, box.h + 4};
        pixels::set(t, box.empty() ? pixels::PixelRect{} : used, 0);
        surface_->pixels = framePixels_;
        framePixels_ = nullptr;
    }
    layer.valid = kept;
    if (kept) showLayer(layer);
    countStillLayer(true);
    if (layer.recordedRun + 1 >= kBusyAfterFrames) layer.busy = true;
}

// Copies `box` of the shared recording target into the layer's own picture, made or remade to the
// box's size. False (logged once) when the driver refuses: the layer then shows nothing this time
// and records again next frame.
bool SdlRenderer::keepRecordedBox(StillLayer& layer, const pixels::PixelRect& box) {
    int tw = 0, th = 0;
    if (layer.texture) SDL_QueryTexture(layer.texture, nullptr, nullptr, &tw, &th);
    if (layer.texture && (tw != box.w || th != box.h)) {
        SDL_DestroyTexture(layer.texture);
        layer.texture = nullptr;
    }
    if (!layer.texture) {
        layer.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h);
        if (layer.texture && SDL_SetTextureBlendMode(layer.texture, premultipliedOver()) == 0) {
            SDL_SetTextureScaleMode(layer.texture, SDL_ScaleModeNearest);
        } else {
            if (layer.texture) SDL_DestroyTexture(layer.texture);
            layer.texture = nullptr;
        }
    }
    const SDL_Rect from{box.x, box.y, box.w, box.h};
    const bool ok = layer.texture && SDL_SetRenderTarget(renderer_, layer.texture) == 0 &&
                    SDL_RenderSetClipRect(renderer_, nullptr) == 0 &&
                    SDL_RenderCopy(renderer_, recordTarget_, &from, nullptr) == 0;
    if (!ok) {
        static bool reported = false;
        if (!reported)
            ENG_LOGW("render", "keeping a still layer's picture failed (%s); it records again", SDL_GetError());
        reported = true;
    }
    return ok;
}

void SdlRenderer::showLayer(StillLayer& layer) {
    layer.lastUsed = frameNumber_;
    const pixels::PixelRect& b = layer.bounds;
    if (b.empty()) return;
    if (kind_ == Kind::Accelerated) {
        const SDL_Rect r{b.x, b.y, b.w, b.h};
        if (!layer.texture) return;
        if (SDL_RenderCopy(renderer_, layer.texture, nullptr, &r) != 0) {
            static bool reported = false;
            if (!reported) ENG_LOGE("render", "drawing a still layer failed: %s", SDL_GetError());
            reported = true;
        }
        return;
    }
    if (compositor_) {
        compositor_->composeImage(layer.image, b.x, b.y);
        return;
    }
    SDL_RenderFlush(renderer_);
    const Rect& c = clipRect();
    pixels::compose(surfaceTarget(), {int(c.minX()), int(c.minY()), int(c.size.width), int(c.size.height)}, b.x, b.y,
                    layer.image.words.data(), layer.image.width, layer.image.width, layer.image.height,
                    layer.image.opaque);
}

}  // namespace eng
