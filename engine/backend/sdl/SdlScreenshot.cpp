// Screenshots through a short-lived offscreen software renderer, encoded in memory so that the file
// is written (or refused) in one checked step.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {
// An SDL stream that appends to a string: the PNG encoder writes into memory, where nothing fails.
struct MemoryStream {
    std::string bytes;
    // Where the next write lands. A seek may leave it past the end of bytes; the gap is filled
    // with zeros only once a write follows.
    size_t at = 0;
};

// Works only on a stream whose data1 was set by encodePng.
MemoryStream* streamOf(SDL_RWops* rw) { return static_cast<MemoryStream*>(rw->hidden.unknown.data1); }

Sint64 streamSize(SDL_RWops* rw) { return Sint64(streamOf(rw)->bytes.size()); }

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryStream* s = streamOf(rw);
    // With 100 bytes written and the position at 40, RW_SEEK_CUR with 10 gives 50 and RW_SEEK_END
    // with -4 gives 96. A target below zero returns -1 and leaves the position as it was.
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s->at) : Sint64(s->bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    s->at = size_t(base + offset);
    return Sint64(s->at);
}

// The stream is for writing only, so a read reports no objects.
size_t streamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Overwrites from the current position and grows the string only for what reaches past its end: 8
// bytes written at 96 of 100 make it 104 long. The result counts objects, not bytes, as SDL
// expects.
size_t streamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryStream* s = streamOf(rw);
    const size_t n = size * count;
    if (s->bytes.size() < s->at + n) s->bytes.resize(s->at + n);
    std::memcpy(s->bytes.data() + s->at, data, n);
    s->at += n;
    return count;
}

// Nothing to release here: encodePng owns both the string and the SDL_RWops.
int streamClose(SDL_RWops*) { return 0; }

std::optional<std::string> encodePng(const Image& image, const std::string& path) {
    image::initCodecs();
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    // A missing surface skips the allocation, so one branch handles both failures and frees
    // whichever part exists.
    SDL_RWops* rw = surface ? SDL_AllocRW() : nullptr;
    if (!rw) {
        ENG_LOGE("render", "screenshot %s failed: %s", path.c_str(), SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return std::nullopt;
    }
    MemoryStream stream;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    // The 0 keeps the encoder from closing the stream, which is freed just below.
    const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_FreeRW(rw);
    SDL_FreeSurface(surface);
    if (!ok || stream.bytes.empty()) {
        ENG_LOGE("render", "screenshot %s failed: the picture could not be encoded (%s)", path.c_str(), IMG_GetError());
        return std::nullopt;
    }
    // A member is not moved implicitly on return; without the move the whole PNG would be copied.
    return std::move(stream.bytes);
}

// The file is touched only after reading and encoding have both succeeded. error may be null.
bool write(const SdlRenderer& r, const std::string& path, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    auto image = r.readPixels();
    if (!image) {
        ENG_LOGE("render", "screenshot %s failed: the frame could not be read", path.c_str());
        return fail("the frame could not be read");
    }
    auto png = encodePng(*image, path);
    if (!png) return fail("the picture could not be encoded");
    return FileUtils::getInstance().writeDataToFile(*png, path, error);
}

std::unique_ptr<SdlRenderer> makeTarget(Size pixels, const std::string& path, std::string* error) {
    // Fractions of a pixel are dropped: 640.9 becomes 640.
    auto r = SdlRenderer::createOffscreen(int(pixels.width), int(pixels.height));
    if (!r) {
        ENG_LOGE("render", "screenshot %s skipped: no offscreen renderer", path.c_str());
        if (error) *error = "no offscreen renderer";
        return r;
    }
    r->setStillLayersEnabled(false);  // one frame: a picture kept for the next would never be used
    return r;
}
}  // namespace

bool saveScreenshot(Director& director, const std::string& pngPath, Size pixels, std::string* error) {
    // Checked first, so no renderer is created when there is nothing to draw.
    if (!director.getRunningScene()) {
        ENG_LOGE("render", "screenshot %s skipped: no running scene", pngPath.c_str());
        if (error) *error = "no running scene";
        return false;
    }
    auto r = makeTarget(pixels, pngPath, error);
    if (!r) return false;
    r->renderScene(director, true);
    return write(*r, pngPath, error);
}

bool saveScreenshot(Node& root, const std::string& pngPath, Size pixels, std::string* error) {
    auto r = makeTarget(pixels, pngPath, error);
    if (!r) return false;
    // The layout size comes from the shared Director, while pixels sets only the size of the
    // output.
    Size design = Director::getInstance()->getDesignSize();
    r->renderNode(root, design);
    return write(*r, pngPath, error);
}

}  // namespace eng
