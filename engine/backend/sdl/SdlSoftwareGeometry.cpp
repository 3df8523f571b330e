// Batches on SDL's software renderer: rotated copies for turned rectangles, triangles elsewhere.
#include "engine/backend/sdl/SdlSoftwareGeometry.h"

#include <cmath>
#include <cstring>
#include <optional>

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

    const int x0 = int(std::lround(std::fmin(a.u, b.u) * float(tw))), x1 = int(std::lround(std::fmax(a.u, b.u) * float(tw)));
    const int y0 = int(std::lround(std::fmin(a.v, c.v) * float(th))), y1 = int(std::lround(std::fmax(a.v, c.v) * float(th)));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    const float cx = (a.x + d.x) / 2, cy = (a.y + d.y) / 2;
    return TurnedCopy{{x0, y0, x1 - x0, y1 - y0}, {cx - w / 2, cy - h / 2, w, h}, angle, SDL_RendererFlip(flip)};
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
            if (auto copy = asTurnedCopy(a, b, c, d, tw, th)) {
                ok &= drawTriangles(renderer, texture, v, vertexCount, idx + runStart, i - runStart, scratch);
                SDL_SetTextureColorMod(texture, a.r, a.g, a.b);
                SDL_SetTextureAlphaMod(texture, a.a);
                // The turned copy's corners are see-through even for an opaque picture.
                if (opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                ok &= SDL_RenderCopyExF(renderer, texture, &copy->src, &copy->dst, copy->angle, nullptr, copy->flip) == 0;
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

}  // namespace eng::sdlsw
