// The offscreen compositor's pixel paths on their own, each beside what SDL does for the same pixels:
// - a full frame of opaque rows copied with the destination at 0, 8, 16, 32 and 64 bytes past the
//   source modulo 4096, by the compositor's copy and by memcpy (which slows down several times at
//   small offsets), and SDL's own copy of one texture into a surface at the same offsets;
// - the bare frame through the offscreen renderer and a one-texture SDL program side by side;
// - ten cards turning every frame over the background (quads never seen twice), with the compositor
//   and with SDL alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/gfx/PixelCompositing.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

constexpr int kW = 1280, kH = 720;

Image gradient(int w, int h) {
    Image img = Image::blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(20 + x * 40 / w), p[1] = uint8_t(90 + y * 60 / h), p[2] = 40, p[3] = 255;
        }
    return img;
}

// A frame-sized block whose first word sits `offset` bytes past a page boundary.
struct PageBuffer {
    explicit PageBuffer(int offset) {
        const size_t bytes = size_t(kW) * kH * 4 + 4096 + size_t(offset);
        raw = static_cast<uint8_t*>(std::aligned_alloc(4096, (bytes + 4095) / 4096 * 4096));
        std::memset(raw, 0, bytes);
        words = reinterpret_cast<uint32_t*>(raw + offset);
    }
    ~PageBuffer() { std::free(raw); }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    uint8_t* raw;
    uint32_t* words;
};

void fillSource(uint32_t* words) {
    const Image bg = gradient(kW, kH);
    pixels::PremultipliedImage img;
    pixels::premultiply(bg, {0, 0, kW, kH}, img);
    std::memcpy(words, img.words.data(), img.words.size() * 4);
}

// The compositor's opaque copy of a whole frame; the source starts on a page.
void BM_ComposeFrame(benchmark::State& state) {
    PageBuffer src(0), dst(int(state.range(0)));
    fillSource(src.words);
    for (auto _ : state) {
        pixels::compose({dst.words, kW, kH, kW}, {0, 0, kW, kH}, 0, 0, src.words, kW, kW, kH, true);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
// 0 to 64 bytes past the source, and 16 bytes short of it (4080).
void offsets(benchmark::internal::Benchmark* b) {
    b->ArgName("dst_offset");
    for (int offset : {0, 4, 8, 16, 24, 32, 64, 4080}) b->Arg(offset);
    b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_ComposeFrame)->Apply(offsets);

// The same rows by memcpy, as the compositor copied them before.
void BM_MemcpyFrame(benchmark::State& state) {
    PageBuffer src(0), dst(int(state.range(0)));
    fillSource(src.words);
    for (auto _ : state) {
        for (int y = 0; y < kH; ++y) std::memcpy(dst.words + size_t(y) * kW, src.words + size_t(y) * kW, kW * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH * 4);
}
BENCHMARK(BM_MemcpyFrame)->Apply(offsets);

// A one-texture SDL program: its software renderer on a surface at the given page offset, the
// background uploaded once, copied (no blending) every frame.
void BM_SdlOneTexture(benchmark::State& state) {
    PageBuffer dst(int(state.range(0)));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(dst.words, kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH) : nullptr;
    if (!t) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        PageBuffer src(0);
        fillSource(src.words);
        SDL_UpdateTexture(t, nullptr, src.words, kW * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderFlush(r);
        benchmark::ClobberMemory();
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_SdlOneTexture)->Apply(offsets);

struct Cards {
    RefPtr<Scene> bare, dealing;
    std::vector<RefPtr<Sprite>> cards;
};

Cards& cards() {
    static Cards c = [] {
        Cards s;
        RefPtr<Texture2D> bg = Texture2D::createWithImage(gradient(kW, kH), "bench:bg");
        Image card = Image::blank(120, 170);
        for (int y = 0; y < 170; ++y)
            for (int x = 0; x < 120; ++x) {
                uint8_t* p = card.pixel(x, y);
                const bool corner = (x < 4 || x >= 116) && (y < 4 || y >= 166);
                p[0] = uint8_t(200 + x / 3), p[1] = uint8_t(240 - y / 4), p[2] = 230, p[3] = corner ? 0 : 255;
            }
        RefPtr<Texture2D> face = Texture2D::createWithImage(std::move(card), "bench:card");
        for (RefPtr<Scene>* scene : {&s.bare, &s.dealing}) {
            *scene = Scene::create();
            Sprite* b = Sprite::createWithTexture(bg);
            b->setAnchorPoint({0, 0});
            (*scene)->addChild(b);
        }
        for (int i = 0; i < 10; ++i) {
            Sprite* c = Sprite::createWithTexture(face);
            c->setPosition(300 + float(i) * 70, 420);
            c->setRotation(float(i * 7 - 30));
            s.dealing->addChild(c);
            s.cards.push_back(c);
        }
        return s;
    }();
    return c;
}

// Through the offscreen renderer: arg 0 the bare background, 1 the ten cards turning 0.7 degrees every
// frame; compositor on (second arg 1) or off.
void BM_Renderer(benchmark::State& state) {
    auto r = SdlRenderer::createOffscreen(kW, kH);
    r->setSoftwareCompositing(state.range(1) != 0);
    Cards& c = cards();
    Scene* scene = state.range(0) == 0 ? c.bare.get() : c.dealing.get();
    const Viewport vp = computeShowAll(r->outputSize(), {float(kW), float(kH)});
    auto frame = [&] {
        if (state.range(0) != 0)
            for (auto& card : c.cards) card->setRotation(card->getRotation() + 0.7f);
        r->beginFrame(vp, {float(kW), float(kH)});
        scene->visit(*r, AffineTransform::identity(), DrawState{});
        r->endFrame();
    };
    frame();
    frame();  // the compositor's first frame is SDL's
    for (auto _ : state) frame();
    if (r->isSoftwareCompositing()) {
        state.counters["direct"] = r->compositingStats().directQuads;
        state.counters["turned"] = r->compositingStats().turnedQuads;
        state.counters["sdl_tris"] = r->compositingStats().sdlTriangles;
    }
}
BENCHMARK(BM_Renderer)
    ->ArgNames({"cards", "compositor"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
