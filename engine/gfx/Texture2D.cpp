// Texture2D: pixels plus the per-renderer uploads attached to them.
#include "engine/gfx/Texture2D.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"

namespace eng {
namespace {
std::atomic<int64_t> g_liveTextures{0};

bool allOpaque(const Image& image) {
    const size_t n = image.rgba.size();
    for (size_t i = 3; i < n; i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}
}  // namespace

Texture2D::Texture2D() { ++g_liveTextures; }

Texture2D::~Texture2D() {
    // Handles unregister themselves from their renderer as they die.
    handles_.clear();
    --g_liveTextures;
}

int64_t Texture2D::liveTextures() { return g_liveTextures.load(); }

Texture2D* Texture2D::createWithImage(Image image, const std::string& path) {
    return makeAutoreleased<Texture2D>(std::move(image), path);
}

bool Texture2D::init(Image image, const std::string& path) {
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) return false;
    path_ = path;
    updateImage(std::move(image));
    return true;
}

std::shared_ptr<const Image> Texture2D::pixels() const {
    if (image_) return image_;
    if (auto shared = restored_.lock()) return shared;
    std::optional<Image> again = source_ ? source_() : std::nullopt;
    if (!again || again->width != width_ || again->height != height_) {
        ENG_LOGE("textures", "the pixels of %s could not be had again (%s); readers get a transparent picture",
                 path_.c_str(), again ? "the file now holds another size" : "the file is gone or unreadable");
        again = Image::blank(width_, height_);
        opaque_ = false;  // so no renderer copies the blank over what lies below
    }
    auto shared = std::make_shared<Image>(std::move(*again));
    restored_ = shared;
    return shared;
}

bool Texture2D::releaseCpuPixels() {
    if (!source_ || !image_) return false;
    image_.reset();
    return true;
}

Image& Texture2D::ownPixels() {
    if (!image_) image_ = std::const_pointer_cast<Image>(pixels());
    restored_.reset();
    return *image_;
}

void Texture2D::updateImage(Image image) {
    width_ = image.width;
    height_ = image.height;
    opaque_ = allOpaque(image);
    image_ = std::make_shared<Image>(std::move(image));
    restored_.reset();
    source_ = {};  // the pixels are no longer what the source gives
    replacedRevision_ = ++revision_;
    changes_.clear();
}

void Texture2D::updateRegion(int x, int y, const Image& part) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + part.width), y1 = std::min(height_, y + part.height);
    if (x1 <= x0 || y1 <= y0) return;
    Image& image = ownPixels();
    source_ = {};
    bool partOpaque = true;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* from = part.pixel(x0 - x, row - y);
        uint8_t* to = image.pixel(x0, row);
        const size_t bytes = size_t(x1 - x0) * 4;
        std::copy(from, from + bytes, to);
        for (size_t i = 3; partOpaque && i < bytes; i += 4) partOpaque = from[i] == 255;
    }
    opaque_ = opaque_ && partOpaque;
    // A renderer further behind than the log reaches uploads everything; 64 keeps the log small.
    constexpr size_t kLoggedChanges = 64;
    if (changes_.size() == kLoggedChanges) changes_.erase(changes_.begin());
    changes_.push_back({++revision_, x0, y0, x1 - x0, y1 - y0});
}

std::optional<Rect> Texture2D::changedSince(uint64_t revision) const {
    if (revision >= revision_) return Rect{};
    if (revision < replacedRevision_ || changes_.empty() || changes_.front().revision > revision + 1)
        return std::nullopt;
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (const Change& c : changes_) {
        if (c.revision <= revision) continue;
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x + c.w), y1 = std::max(y1, c.y + c.h);
    }
    return Rect{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
}

Texture2D::BackendHandle* Texture2D::getBackendHandle(const void* owner) const {
    for (const auto& [o, h] : handles_)
        if (o == owner) return h.get();
    return nullptr;
}

void Texture2D::setBackendHandle(const void* owner, std::unique_ptr<BackendHandle> handle) {
    for (auto& [o, h] : handles_) {
        if (o == owner) {
            h = std::move(handle);
            return;
        }
    }
    handles_.emplace_back(owner, std::move(handle));
}

void Texture2D::dropBackendHandle(const void* owner) {
    auto it = std::find_if(handles_.begin(), handles_.end(), [&](const auto& e) { return e.first == owner; });
    if (it == handles_.end()) return;
    // Move out first: the handle's destructor may call back into the renderer.
    std::unique_ptr<BackendHandle> dying = std::move(it->second);
    handles_.erase(it);
}

}  // namespace eng
