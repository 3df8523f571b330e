// A picture ready for drawing: pixel size, the decoded RGBA pixels, and one upload per renderer.
//
// A texture is decoded once and may be drawn by several renderers (the window's, an offscreen one
// for screenshots); each renderer attaches its own backend handle the first time it draws it and the
// handle dies with whichever of the two goes first. A texture that knows how to get its pixels
// again (a file it was decoded from) may drop its CPU copy once a renderer that keeps its own copy
// (the window's accelerated one) has it; a later reader gets the pixels decoded again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/gfx/Image.h"
#include "engine/math/Geometry.h"

namespace eng {

/// Texture coordinates of a quad's corners, in [0, 1], v down the texture.
struct QuadUv {
    Vec2 bl, br, tl, tr;
};

class Texture2D : public Ref {
public:
    /// What a renderer keeps per texture (an uploaded copy). Destroyed on the main thread.
    class BackendHandle {
    public:
        virtual ~BackendHandle() = default;
    };

    /// Takes the decoded picture; null for an empty image.
    static Texture2D* createWithImage(Image image, const std::string& path = {});
    bool init(Image image, const std::string& path);
    ~Texture2D() override;

    /// Gives the pixels again after releaseCpuPixels(): the same picture, or empty when it cannot.
    using PixelSource = std::function<std::optional<Image>()>;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    /// Size in pixels as a Size (one pixel is one design unit for sprites at scale 1).
    Size getContentSize() const { return {float(width_), float(height_)}; }
    /// The RGBA pixels; main thread. When the CPU copy was released they are got again from the
    /// pixel source and shared by every reader that holds the pointer (and freed after the last);
    /// a source that fails or gives another size yields a transparent picture (logged). Never null.
    std::shared_ptr<const Image> pixels() const;
    /// True while the texture itself holds its CPU copy.
    bool hasCpuPixels() const { return image_ != nullptr; }
    /// Says how the pixels can be had again, which lets releaseCpuPixels() drop them (the texture
    /// cache passes a decoder of the file). Replacing or changing the pixels forgets the source.
    void setPixelSource(PixelSource source) { source_ = std::move(source); }
    bool canReleaseCpuPixels() const { return bool(source_); }
    /// Drops the CPU copy when a pixel source is set (true), else keeps it (false). A renderer that
    /// keeps its own copy calls it after a whole upload; readers already holding pixels() keep theirs.
    bool releaseCpuPixels();
    /// True when every pixel is fully opaque: renderers may skip blending.
    bool isOpaque() const { return opaque_; }
    /// The full path it was read from (cache key), or a made-up name for generated textures.
    const std::string& getPath() const { return path_; }
    /// Increases every time the pixels are replaced; renderers re-upload when it changes.
    uint64_t getRevision() const { return revision_; }
    /// Replaces the pixels (labels re-rendering their text).
    void updateImage(Image image);
    /// Writes `part` into the picture with its top-left corner at (x, y) (clipped to the picture);
    /// renderers then re-upload only the changed rectangle (shared text atlases). A picture that was
    /// opaque stops being opaque when `part` has see-through pixels; the reverse is not tracked.
    void updateRegion(int x, int y, const Image& part);
    /// The pixel rectangle (origin top-left) that changed after `revision`: empty when nothing did,
    /// nullopt when the whole picture has to be uploaded again (replaced, or changed too often since).
    std::optional<Rect> changedSince(uint64_t revision) const;

    // ---- for renderers ----------------------------------------------------------------------
    BackendHandle* getBackendHandle(const void* owner) const;
    void setBackendHandle(const void* owner, std::unique_ptr<BackendHandle> handle);
    /// Destroys the handle `owner` attached, if any.
    void dropBackendHandle(const void* owner);

    /// Number of live textures (tests use it to check the cache frees them).
    static int64_t liveTextures();

    Texture2D();

private:
    Image& ownPixels();

    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<Image> image_;           // the CPU copy; null once released
    mutable std::weak_ptr<Image> restored_;  // pixels got again for readers while any holds them
    PixelSource source_;
    std::string path_;
    mutable bool opaque_ = false;  // cleared when pixels() has to stand in a blank
    uint64_t revision_ = 0;
    uint64_t replacedRevision_ = 0;  // the last updateImage
    struct Change {
        uint64_t revision;
        int x, y, w, h;
    };
    std::vector<Change> changes_;  // updateRegion calls since then, oldest first, bounded
    std::vector<std::pair<const void*, std::unique_ptr<BackendHandle>>> handles_;
};

}  // namespace eng
