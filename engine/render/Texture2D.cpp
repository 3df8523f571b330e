// Texture2D: pixels plus the per-renderer uploads attached to them.
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>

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

void Texture2D::updateImage(Image image) {
    image_ = std::move(image);
    opaque_ = allOpaque(image_);
    ++revision_;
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
