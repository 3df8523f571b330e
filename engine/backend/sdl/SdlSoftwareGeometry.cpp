// Batches on SDL's software renderer: rotated copies for turned rectangles, triangles elsewhere;
// and the compositor that draws most quads of an offscreen frame on the CPU instead.
#include "engine/backend/sdl/SdlSoftwareGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/gfx/Texture2D.h"

namespace eng::sdlsw {
namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

struct TurnedCopy {
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
};

bool sameColor(const Vertex& a, const Vertex& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A quad a (bottom left), b (bottom right), c (top left), d (top right) that is a turned rectangle
// showing an upright part of the texture in one colour, as a rotated copy.
std::optional<TurnedCopy> asTurnedCopy(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, int tw,
                                       int th) {
    if (!sameColor(a, b) || !sameColor(a, c) || !sameColor(a, d)) return std::nullopt;
    const float abx = b.x - a.x, aby = b.y - a.y, acx = c.x - a.x, acy = c.y - a.y;
    const float w = std::hypot(abx, aby), h = std::hypot(acx, acy);
    if (w < 0.5f || h < 0.5f) return std::nullopt;
    if (std::fabs(abx * acx + aby * acy) > 1e-3f * w * h) return std::nullopt;  // not a rectangle
    if (std::fabs(b.x + acx - d.x) > 0.01f || std::fabs(b.y + acy - d.y) > 0.01f) return std::nullopt;
    // u must run along a-b only and v along a-c only (a picture stored turned does not).
    constexpr float eps = 1e-6f;
    if (std::fabs(a.u - c.u) > eps || std::fabs(b.u - d.u) > eps || std::fabs(a.v - b.v) > eps ||
        std::fabs(c.v - d.v) > eps || a.u == b.u || a.v == c.v)
        return std::nullopt;
    const double angle = std::atan2(double(aby), double(abx)) * kDegrees;
    if (std::fabs(angle) < 0.01) return std::nullopt;  // upright: SDL's own rectangle path is right and fast

    // The rectangle's own axes (y down on screen): x along a-b, y a quarter turn clockwise of it.
    const float eyx = -aby / w, eyy = abx / w;
    const bool cBelowA = acx * eyx + acy * eyy > 0;
    const float vTop = cBelowA ? a.v : c.v, vBottom = cBelowA ? c.v : a.v;
    int flip = SDL_FLIP_NONE;
    if (a.u > b.u) flip |= SDL_FLIP_HORIZONTAL;
    if (vTop > vBottom) flip |= SDL_FLIP_VERTICAL;

    const int x0 = int(std::lround(std::fmin(a.u, b.u) * float(tw))),
              x1 = int(std::lround(std::fmax(a.u, b.u) * float(tw)));
    const int y0 = int(std::lround(std::fmin(a.v, c.v) * float(th))),
              y1 = int(std::lround(std::fmax(a.v, c.v) * float(th)));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    const float cx = (a.x + d.x) / 2, cy = (a.y + d.y) / 2;
    return TurnedCopy{{x0, y0, x1 - x0, y1 - y0}, {cx - w / 2, cy - h / 2, w, h}, angle, SDL_RendererFlip(flip)};
}

// An upright rectangle in one colour showing an upright part of the texture (mirrored or not, at
// any scale), as a copy between whole rectangles: the pixels whose centres lie inside it (so two
// rectangles sharing an edge neither overlap nor leave a gap between them, which SDL's own rounding
// of position and size separately does) and the whole texels nearest its uvs.
struct UprightCopy {
    SDL_Rect src, dst;
    int flip;
};

std::optional<UprightCopy> asUprightCopy(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, int tw,
                                         int th) {
    if (!sameColor(a, b) || !sameColor(a, c) || !sameColor(a, d)) return std::nullopt;
    if (!(a.y == b.y && c.y == d.y && a.x == c.x && b.x == d.x)) return std::nullopt;
    if (!(a.u == c.u && b.u == d.u && a.v == b.v && c.v == d.v)) return std::nullopt;
    const float us[2] = {std::fmin(a.u, b.u), std::fmax(a.u, b.u)}, vs[2] = {std::fmin(a.v, c.v), std::fmax(a.v, c.v)};
    if (us[0] < 0 || us[1] > 1 || vs[0] < 0 || vs[1] > 1) return std::nullopt;
    const float left = std::fmin(a.x, b.x), right = std::fmax(a.x, b.x);
    const float top = std::fmin(a.y, c.y), bottom = std::fmax(a.y, c.y);
    if (!(std::fabs(left) < 1e7f && std::fabs(right) < 1e7f && std::fabs(top) < 1e7f && std::fabs(bottom) < 1e7f))
        return std::nullopt;
    UprightCopy copy;
    // Every quad of a frame passes here: ceil and rounding by inlined conversions (the values are
    // far inside an int, the uvs not negative).
    auto ceiling = [](float x) {
        const int t = int(x);
        return float(t) < x ? t + 1 : t;
    };
    const int x0 = ceiling(left - 0.5f), x1 = ceiling(right - 0.5f);
    const int y0 = ceiling(top - 0.5f), y1 = ceiling(bottom - 0.5f);
    const int u0 = int(us[0] * float(tw) + 0.5f), u1 = int(us[1] * float(tw) + 0.5f);
    const int v0 = int(vs[0] * float(th) + 0.5f), v1 = int(vs[1] * float(th) + 0.5f);
    if (x1 <= x0 || y1 <= y0 || u1 <= u0 || v1 <= v0) return std::nullopt;
    copy.src = {u0, v0, u1 - u0, v1 - v0};
    copy.dst = {x0, y0, x1 - x0, y1 - y0};
    copy.flip = SDL_FLIP_NONE;
    if ((a.u < b.u) != (a.x < b.x)) copy.flip |= SDL_FLIP_HORIZONTAL;
    if ((a.v < c.v) != (a.y < c.y)) copy.flip |= SDL_FLIP_VERTICAL;
    return copy;
}

// SDL's rectangle shortcut keeps only the source rectangle of the uvs. A picture stored turned in
// its sheet maps x to v and y to u; such triangles get one corner moved by 1/1024 px so they stay
// triangles (invisible: the rasteriser works in whole pixels).
bool crossesAxes(const Vertex& a, const Vertex& b, const Vertex& c) {
    const float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
    const float det = e1x * e2y - e1y * e2x;
    if (det == 0) return false;
    const float f1u = b.u - a.u, f1v = b.v - a.v, f2u = c.u - a.u, f2v = c.v - a.v;
    const float dudx = (f1u * e2y - f2u * e1y) / det, dudy = (f2u * e1x - f1u * e2x) / det;
    const float dvdx = (f1v * e2y - f2v * e1y) / det, dvdy = (f2v * e1x - f1v * e2x) / det;
    const float cross = std::fabs(dudy) + std::fabs(dvdx), straight = std::fabs(dudx) + std::fabs(dvdy);
    return cross > 1e-3f * straight;
}

bool drawTriangles(SDL_Renderer* renderer, SDL_Texture* texture, const Vertex* v, int vertexCount, const int* indices,
                   int indexCount, std::vector<Vertex>& scratch) {
    if (indexCount <= 0) return true;
    if (texture) {
        bool copied = false;
        for (int i = 0; i + 2 < indexCount; i += 3) {
            if (!crossesAxes(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]])) continue;
            if (!copied) {
                scratch.assign(v, v + vertexCount);
                copied = true;
            }
            // Alternate the axis so the two halves of one quad cannot move one edge together.
            Vertex& moved = scratch[size_t(indices[i])];
            ((i / 3) % 2 == 0 ? moved.x : moved.y) += 1.0f / 1024;
        }
        if (copied) v = scratch.data();
    }
    return SDL_RenderGeometryRaw(renderer, texture, &v[0].x, int(sizeof(Vertex)),
                                 reinterpret_cast<const SDL_Color*>(&v[0].r), int(sizeof(Vertex)), &v[0].u,
                                 int(sizeof(Vertex)), vertexCount, indices, indexCount, int(sizeof(int))) == 0;
}

}  // namespace

bool drawBatch(SDL_Renderer* renderer, SDL_Texture* texture, bool opaque, const Vertex* v, int vertexCount,
               const int* idx, int indexCount, std::vector<Vertex>& scratch) {
    if (!texture) return drawTriangles(renderer, nullptr, v, vertexCount, idx, indexCount, scratch);
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    bool ok = true;
    int runStart = 0;
    for (int i = 0; i + 5 < indexCount;) {
        // drawQuad's layout: (a, b, c) then (c, b, d).
        if (idx[i + 3] == idx[i + 2] && idx[i + 4] == idx[i + 1]) {
            const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]], &d = v[idx[i + 5]];
            if (auto copy = asUprightCopy(a, b, c, d, tw, th)) {
                ok &= drawTriangles(renderer, texture, v, vertexCount, idx + runStart, i - runStart, scratch);
                SDL_SetTextureColorMod(texture, a.r, a.g, a.b);
                SDL_SetTextureAlphaMod(texture, a.a);
                ok &= (copy->flip == SDL_FLIP_NONE ? SDL_RenderCopy(renderer, texture, &copy->src, &copy->dst)
                                                   : SDL_RenderCopyEx(renderer, texture, &copy->src, &copy->dst, 0.0,
                                                                      nullptr, SDL_RendererFlip(copy->flip))) == 0;
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
                i += 6;
                runStart = i;
                continue;
            }
            if (auto copy = asTurnedCopy(a, b, c, d, tw, th)) {
                ok &= drawTriangles(renderer, texture, v, vertexCount, idx + runStart, i - runStart, scratch);
                SDL_SetTextureColorMod(texture, a.r, a.g, a.b);
                SDL_SetTextureAlphaMod(texture, a.a);
                // The turned copy's corners are see-through even for an opaque picture.
                if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                ok &=
                    SDL_RenderCopyExF(renderer, texture, &copy->src, &copy->dst, copy->angle, nullptr, copy->flip) == 0;
                if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(texture, 255);
                i += 6;
                runStart = i;
                continue;
            }
        }
        i += 3;
    }
    ok &= drawTriangles(renderer, texture, v, vertexCount, idx + runStart, indexCount - runStart, scratch);
    return ok;
}

// ---- Compositor ---------------------------------------------------------------------------------

namespace {

constexpr int kMaxScratch = 4096;
constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// A quad SDL would draw as a rotated copy, as the compositor's own affine quad over the same whole
// texels (SDL crops its source rectangle to them).
// A turned quad of a picture stored turned in its sheet (the cards are): u runs along a-c and v
// along a-b, which neither SDL's rotated copy nor the turned copy above can show. Any parallelogram
// in one colour whose texture coordinates are affine over it maps the same way, with its corners'
// texels snapped to whole ones as the turned copy's are. Upright quads keep their own paths (SDL's
// rectangle rules, the cached copies), which the tests hold to SDL's pixels.
std::optional<pixels::AffineQuad> asTurnedStoredTurned(const Vertex& a, const Vertex& b, const Vertex& c,
                                                       const Vertex& d, int tw, int th, pixels::AffineQuad q) {
    if (!sameColor(a, b) || !sameColor(a, c) || !sameColor(a, d)) return std::nullopt;
    if (std::fabs(b.x + c.x - a.x - d.x) > 0.01f || std::fabs(b.y + c.y - a.y - d.y) > 0.01f) return std::nullopt;
    constexpr float eps = 1e-6f;
    if (std::fabs(b.u + c.u - a.u - d.u) > eps || std::fabs(b.v + c.v - a.v - d.v) > eps) return std::nullopt;
    const bool upright = (a.y == b.y && a.x == c.x) || (a.x == b.x && a.y == c.y);
    if (upright) return std::nullopt;
    auto texel = [](float t, int size) { return int(std::lround(t * float(size))); };
    const int ua = texel(a.u, tw), ub = texel(b.u, tw), uc = texel(c.u, tw), ud = texel(d.u, tw);
    const int va = texel(a.v, th), vb = texel(b.v, th), vc = texel(c.v, th), vd = texel(d.v, th);
    if (ub + uc - ua != ud || vb + vc - va != vd) return std::nullopt;
    const int x0 = std::min({ua, ub, uc, ud}), x1 = std::max({ua, ub, uc, ud});
    const int y0 = std::min({va, vb, vc, vd}), y1 = std::max({va, vb, vc, vd});
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    q.u = float(ua), q.du1 = float(ub - ua), q.du2 = float(uc - ua);
    q.v = float(va), q.dv1 = float(vb - va), q.dv2 = float(vc - va);
    q.texels = {x0, y0, x1 - x0, y1 - y0};
    return q;
}

std::optional<pixels::AffineQuad> asAffine(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, int tw,
                                           int th) {
    SDL_Rect r;
    pixels::AffineQuad q;
    q.x = a.x, q.y = a.y, q.x1 = b.x, q.y1 = b.y, q.x2 = c.x, q.y2 = c.y, q.x3 = d.x, q.y3 = d.y;
    if (auto upright = asUprightCopy(a, b, c, d, tw, th)) {
        // Drawn between the whole rectangles SDL's copy uses: the same pixels (they are the ones
        // whose centres the quad covers) and the same texels as its stretch picks.
        r = upright->src;
        const SDL_Rect& to = upright->dst;
        const float left = std::fmin(a.x, b.x), top = std::fmin(a.y, c.y);
        auto x = [&](float v) { return float(v == left ? to.x : to.x + to.w); };
        auto y = [&](float v) { return float(v == top ? to.y : to.y + to.h); };
        q.x = x(a.x), q.y = y(a.y), q.x1 = x(b.x), q.y1 = y(b.y), q.x2 = x(c.x), q.y2 = y(c.y);
        q.x3 = x(d.x), q.y3 = y(d.y);
    } else if (auto turned = asTurnedCopy(a, b, c, d, tw, th)) {
        r = turned->src;
    } else {
        return asTurnedStoredTurned(a, b, c, d, tw, th, q);
    }
    q.u = float(a.u < b.u ? r.x : r.x + r.w);
    q.du1 = float(a.u < b.u ? r.w : -r.w);
    q.v = float(a.v < c.v ? r.y : r.y + r.h);
    q.dv2 = float(a.v < c.v ? r.h : -r.h);
    q.texels = {r.x, r.y, r.w, r.h};
    return q;
}

uint32_t packColor(const Vertex& v) {
    return uint32_t(v.r) | uint32_t(v.g) << 8 | uint32_t(v.b) << 16 | uint32_t(v.a) << 24;
}

inline size_t mix(size_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

bool Compositor::Key::operator==(const Key& o) const {
    return texture == o.texture && revision == o.revision && opaque == o.opaque &&
           std::memcmp(color, o.color, sizeof color) == 0 && std::memcmp(xy, o.xy, sizeof xy) == 0 &&
           std::memcmp(uv, o.uv, sizeof uv) == 0;
}

size_t Compositor::KeyHash::operator()(const Key& k) const {
    size_t h = mix(reinterpret_cast<uintptr_t>(k.texture), k.revision * 2 + k.opaque);
    for (int i = 0; i < 4; i += 2) h = mix(h, uint64_t(k.color[i]) << 32 | k.color[i + 1]);
    uint32_t bits[16];
    std::memcpy(bits, k.xy, sizeof k.xy);
    std::memcpy(bits + 8, k.uv, sizeof k.uv);
    for (int i = 0; i < 16; i += 2) h = mix(h, uint64_t(bits[i]) << 32 | bits[i + 1]);
    return h;
}

Compositor::Compositor(SDL_Renderer* renderer, SDL_Surface* target, TextureSource source)
    : renderer_(renderer), target_(target), source_(std::move(source)), clip_{0, 0, target->w, target->h} {}

Compositor::~Compositor() {
    if (scratch_) SDL_DestroyTexture(scratch_);
}

void Compositor::beginFrame() {
    ++frame_;
    seenLastFrame_.swap(seenThisFrame_);
    seenThisFrame_.clear();
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            bytes_ -= it->second.image.words.size() * 4;
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    trim();
    stats_ = {};
}

void Compositor::clearLater(uint32_t argb) {
    pendingClear_ = true;
    clearWord_ = argb;
}

// The first thing drawn, when opaque, covers its rectangle whatever was there: the pending clear
// is needed only around it (the letterbox borders around a full-screen background).
void Compositor::clearAround(const pixels::PixelRect& opaque) {
    if (!pendingClear_) return;
    const pixels::PixelRect all{0, 0, target_->w, target_->h};
    const pixels::PixelRect r = pixels::intersect(pixels::intersect(clip_, all), opaque);
    if (r.empty()) return;
    pendingClear_ = false;
    const pixels::PixelRect bands[4] = {{0, 0, all.w, r.y},
                                        {0, r.y + r.h, all.w, all.h - r.y - r.h},
                                        {0, r.y, r.x, r.h},
                                        {r.x + r.w, r.y, all.w - r.x - r.w, r.h}};
    for (const pixels::PixelRect& band : bands) pixels::set(target(), band, clearWord_);
}

void Compositor::settle() {
    if (!pendingClear_) return;
    pendingClear_ = false;
    pixels::set(target(), {0, 0, target_->w, target_->h}, clearWord_);
}

pixels::PixelTarget Compositor::target() const {
    return {static_cast<uint32_t*>(target_->pixels), target_->w, target_->h, target_->pitch / 4};
}

void Compositor::trim() {
    if (bytes_ <= kBudgetBytes) return;
    // Oldest first, never one already used this frame (it may be drawn again before the frame ends).
    std::vector<std::pair<uint64_t, const Key*>> byAge;
    for (const auto& [key, copy] : copies_)
        if (copy.lastUsed < frame_) byAge.emplace_back(copy.lastUsed, &key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [age, key] : byAge) {
        if (bytes_ <= kBudgetBytes * 3 / 4) break;
        auto it = copies_.find(*key);
        bytes_ -= it->second.image.words.size() * 4;
        copies_.erase(it);
    }
}

void Compositor::forget(const Texture2D* texture) {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->first.texture == texture) {
            bytes_ -= it->second.image.words.size() * 4;
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* Compositor::sdlTexture(Texture2D* texture, bool opaque) {
    if (!texture) return nullptr;
    SDL_Texture* sdl = source_.sdl(texture);
    if (sdl) SDL_SetTextureBlendMode(sdl, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return sdl;
}

bool Compositor::sdlTriangles(Texture2D* texture, bool opaque, const Vertex* v, int vertexCount, const int* idx,
                              int count) {
    if (count <= 0) return true;
    SDL_Texture* sdl = sdlTexture(texture, opaque);
    if (texture && !sdl) return true;  // the failed upload was logged; it draws nothing
    settle();
    stats_.sdlTriangles += count / 3;
    const bool ok = sdlsw::drawBatch(renderer_, sdl, opaque, v, vertexCount, idx, count, sdlScratch_);
    // The pixels have to be in the surface before the CPU writes next to them.
    SDL_RenderFlush(renderer_);
    return ok;
}

bool Compositor::drawBatch(Texture2D* texture, bool opaque, const Vertex* v, int vertexCount, const int* idx,
                           int indexCount) {
    bool ok = true;
    int pending = 0;  // first index not drawn yet
    for (int i = 0; i + 2 < indexCount;) {
        // drawQuad's layout: (a, b, c) then (c, b, d).
        if (i + 5 < indexCount && idx[i + 3] == idx[i + 2] && idx[i + 4] == idx[i + 1]) {
            ok &= sdlTriangles(texture, opaque, v, vertexCount, idx + pending, i - pending);
            pending = i;
            if (composeQuad(texture, opaque, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], v[idx[i + 5]], ok))
                pending = i + 6;
            i += 6;
            continue;
        }
        i += 3;
    }
    ok &= sdlTriangles(texture, opaque, v, vertexCount, idx + pending, indexCount - pending);
    stats_.cacheEntries = int(copies_.size());
    stats_.cacheBytes = bytes_;
    return ok;
}

// An upright quad goes to SDL as a copy between the whole rectangles of asUprightCopy; when both
// are the same size (no scaling) the same rectangles here land every pixel where SDL puts it,
// texel for texel.
bool Compositor::composeDirect(Texture2D* texture, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const auto copy = asUprightCopy(a, b, c, d, texture->getPixelsWide(), texture->getPixelsHigh());
    if (!copy || copy->flip != SDL_FLIP_NONE) return false;
    const int sx = copy->src.x, sy = copy->src.y, sw = copy->src.w, sh = copy->src.h;
    const int dx = copy->dst.x, dy = copy->dst.y, dw = copy->dst.w, dh = copy->dst.h;
    if (sw != dw || sh != dh) return false;  // scaled: the affine path
    const pixels::PremultipliedImage* image = source_.cpu(texture, sy, sh);
    if (!image || image->width <= 0) return false;
    const Color4B tint{a.r, a.g, a.b, a.a};
    if (image->opaque && tint.a == 255) clearAround({dx, dy, dw, dh});
    settle();
    if (tint == Color4B{255, 255, 255, 255})
        pixels::compose(target(), clip_, dx, dy, image->row(sy) + sx, image->width, sw, sh, image->opaque);
    else
        pixels::composeTinted(target(), clip_, dx, dy, image->row(sy) + sx, image->width, sw, sh, tint);
    ++stats_.directQuads;
    return true;
}

bool Compositor::composeQuad(Texture2D* texture, bool opaque, const Vertex& a, const Vertex& b, const Vertex& c,
                             const Vertex& d, bool& ok) {
    // A renderer's first frame is all SDL's, as it would be without the compositor: a one-shot
    // screenshot gains nothing from copies it never draws again. It only notes what it saw.
    const bool firstFrame = frame_ <= 1;
    if (!firstFrame && texture && composeDirect(texture, a, b, c, d)) return true;
    const Vertex quad[4] = {a, b, c, d};
    float x0 = a.x, x1 = a.x, y0 = a.y, y1 = a.y;
    for (const Vertex& q : quad) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    // The anchor keeps two pixels of margin on every side, for SDL's rounding of turned copies.
    const float fx = std::floor(x0) - 2, fy = std::floor(y0) - 2;
    if (fx < -float(kMaxScratch) || fy < -float(kMaxScratch) || x1 > float(8 * kMaxScratch) ||
        y1 > float(8 * kMaxScratch))
        return false;
    const int ax = int(fx), ay = int(fy);
    const int w = int(std::ceil(x1)) - ax + 2, h = int(std::ceil(y1)) - ay + 2;
    if (w > kMaxScratch || h > kMaxScratch) return false;
    const pixels::PixelRect visible =
        pixels::intersect(pixels::intersect(clip_, {0, 0, target_->w, target_->h}), {ax, ay, w, h});
    if (visible.empty()) return true;  // nothing of it shows

    Key key{};
    key.texture = texture;
    key.revision = texture ? texture->getRevision() : 0;
    key.opaque = opaque;
    for (int i = 0; i < 4; ++i) {
        key.color[i] = packColor(quad[i]);
        key.xy[2 * i] = quad[i].x - fx, key.xy[2 * i + 1] = quad[i].y - fy;
        key.uv[2 * i] = texture ? quad[i].u : 0, key.uv[2 * i + 1] = texture ? quad[i].v : 0;
    }
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        // A quad that was not in the last frame may never come back (it moves every frame): SDL
        // draws it as before.
        if (firstFrame || !seenLastFrame_.count(key)) {
            seenThisFrame_.insert(key);
            // A turned picture is drawn here rather than by SDL's rotated copy, which crops,
            // rotates and blends through fresh surfaces every time.
            return !firstFrame && texture && composeTurned(texture, quad, target(), 0, 0);
        }
        if (bytes_ + size_t(w) * size_t(h) * 4 > kBudgetBytes) return false;
        Copy copy;
        if (!drawCopy(copy, texture, opaque, quad, ax, ay, w, h)) {
            ok = false;
            return false;
        }
        bytes_ += copy.image.words.size() * 4;
        it = copies_.emplace(key, std::move(copy)).first;
        ++stats_.builtQuads;
    } else {
        ++stats_.cachedQuads;
    }
    Copy& copy = it->second;
    copy.lastUsed = frame_;
    settle();
    pixels::compose(target(), clip_, ax + copy.dx, ay + copy.dy, copy.image.words.data(), copy.image.width,
                    copy.image.width, copy.image.height, copy.image.opaque);
    return true;
}

bool Compositor::composeTurned(Texture2D* texture, const Vertex* quad, const pixels::PixelTarget& into, int ax,
                               int ay) {
    std::optional<pixels::AffineQuad> q =
        asAffine(quad[0], quad[1], quad[2], quad[3], texture->getPixelsWide(), texture->getPixelsHigh());
    if (!q) return false;
    const pixels::PremultipliedImage* image = source_.cpu(texture, q->texels.y, q->texels.h);
    if (!image || image->width <= 0) return false;
    q->x -= float(ax), q->y -= float(ay), q->x1 -= float(ax), q->y1 -= float(ay), q->x2 -= float(ax),
        q->y2 -= float(ay);
    q->x3 -= float(ax), q->y3 -= float(ay);
    const bool toFrame = into.words == target().words;
    if (toFrame) settle();
    const pixels::PixelRect clip = toFrame ? clip_ : pixels::PixelRect{0, 0, into.width, into.height};
    const Vertex& a = quad[0];
    if (!pixels::composeAffine(into, clip, *q, *image, {a.r, a.g, a.b, a.a})) return false;
    if (toFrame) ++stats_.turnedQuads;
    return true;
}

void Compositor::composeImage(const pixels::PremultipliedImage& image, int x, int y) {
    if (image.width <= 0 || image.height <= 0) return;
    if (image.opaque) clearAround({x, y, image.width, image.height});
    settle();
    pixels::compose(target(), clip_, x, y, image.words.data(), image.width, image.width, image.height, image.opaque);
    ++stats_.directQuads;
}

// SDL draws the quad, moved by whole pixels, into a transparent scratch target; blending onto
// transparent black leaves exactly the premultiplied colours composing needs. Turned pictures are
// drawn by composeTurned instead, so a card that stops turning keeps the pixels it had in flight.
bool Compositor::drawCopy(Copy& copy, Texture2D* texture, bool opaque, const Vertex* quad, int ax, int ay, int w,
                          int h) {
    readBack_.assign(size_t(w) * size_t(h), 0);
    if (texture && composeTurned(texture, quad, {readBack_.data(), w, h, w}, ax, ay)) return keepDrawn(copy, w, h);
    SDL_Texture* sdl = sdlTexture(texture, opaque);
    if (texture && !sdl) return false;
    if (!scratch_ || scratchW_ < w || scratchH_ < h) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        scratchW_ = std::max(std::max(w, scratchW_), 256);
        scratchH_ = std::max(std::max(h, scratchH_), 256);
        scratch_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, scratchW_, scratchH_);
        if (!scratch_) {
            scratchW_ = scratchH_ = 0;
            return false;
        }
    }
    shifted_.assign(quad, quad + 4);
    for (Vertex& v : shifted_) v.x -= float(ax), v.y -= float(ay);
    const SDL_Rect area{0, 0, w, h};
    bool ok = SDL_SetRenderTarget(renderer_, scratch_) == 0;
    if (ok) {
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ok = sdlsw::drawBatch(renderer_, sdl, opaque, shifted_.data(), 4, kQuadIndices, 6, sdlScratch_);
        readBack_.resize(size_t(w) * size_t(h));
        ok = ok && SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, readBack_.data(), w * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    const SDL_Rect clip{clip_.x, clip_.y, clip_.w, clip_.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (!ok) return false;
    return keepDrawn(copy, w, h);
}

// Keeps only the rows and columns of the scratch picture something was drawn in.
bool Compositor::keepDrawn(Copy& copy, int w, int h) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = readBack_.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0) {
                row[x] = 0;
                continue;
            }
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    pixels::PremultipliedImage& image = copy.image;
    image.width = x1 < x0 ? 0 : x1 - x0 + 1;
    image.height = y1 < y0 ? 0 : y1 - y0 + 1;
    image.words.resize(size_t(image.width) * size_t(image.height));
    image.opaque = true;
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* from = readBack_.data() + size_t(y0 + y) * size_t(w) + size_t(x0);
        std::copy(from, from + image.width, image.row(y));
        for (int x = 0; x < image.width && image.opaque; ++x) image.opaque = (from[x] >> 24) == 255;
    }
    copy.dx = x0;
    copy.dy = y0;
    return true;
}

}  // namespace eng::sdlsw
