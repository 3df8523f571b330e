// The process-wide texture cache: textures by full path, loaded now or on a worker thread.
//
// Asynchronous loads decode on a few worker threads at once and finish on the main thread (through
// the main-thread queue, drained inside Director::mainLoop), where the texture joins the cache and
// the callbacks run, in whatever order the decodes end. Textures loaded from files can decode their
// pixels again, so a renderer that keeps its own copy may have their CPU copy dropped.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/WorkerQueue.h"
#include "engine/gfx/Texture2D.h"

namespace eng {

class TextureCache {
public:
    /// Called on the main thread with the texture, or null when it could not be loaded.
    using Callback = std::function<void(Texture2D*)>;

    static TextureCache& getInstance();
    ~TextureCache();

    /// The texture for a bare name (found through FileUtils) or a path; loaded now when not cached.
    /// Null when it is missing or corrupt (logged once per name).
    Texture2D* addImage(const std::string& nameOrPath);
    /// Puts a texture made in code under `key` (generated pictures, tests).
    void addTexture(Texture2D* texture, const std::string& key);
    /// Loads on a worker and calls `callback` on the main thread during a later Director::mainLoop,
    /// also when it is already cached (never inside this call). Main thread. Requests for one file
    /// share one decode; different files decode in parallel (decodeThreads() at most).
    void addImageAsync(const std::string& nameOrPath, Callback callback);
    /// Called on the main thread with every texture the cache makes from a file, as it joins the
    /// cache: the window's renderer takes its copy there, so the CPU copy can go before the first
    /// draw. Empty (the default): none.
    void setLoadedHook(std::function<void(Texture2D*)> hook) { loadedHook_ = std::move(hook); }
    /// The cached texture for this name or path, or null; never loads.
    Texture2D* getTextureForKey(const std::string& nameOrPath) const;

    /// Drops textures nobody else holds.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& nameOrPath);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    /// Asynchronous loads queued or decoding (finished ones waiting for the main thread excluded).
    size_t pendingAsyncLoads() const;
    /// Blocks until the workers are idle (tests, shutdown).
    void waitForWorker();
    /// The most pictures decoded at once: one fewer than the hardware threads, at most 4.
    int decodeThreads() const { return worker_.maxThreads(); }
    /// Decoding threads started so far.
    int startedDecodeThreads() const { return worker_.startedThreads(); }

    /// Decodes a file as the cache does (bleeding colour into transparent edges); empty with
    /// `error` set when it cannot. Any thread once the codecs are initialised.
    static std::optional<Image> decodePicture(const std::string& path, std::string* error = nullptr);

private:
    TextureCache();
    std::string resolve(const std::string& nameOrPath) const;
    struct Decoded;
    void finishAsync(const std::string& path, Decoded decoded);

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_map<std::string, std::vector<Callback>> waiting_;  // path -> callbacks (main thread)
    std::vector<std::string> reportedMissing_;
    std::function<void(Texture2D*)> loadedHook_;

    WorkerQueue worker_;  // decodes; declared last so it stops before the tables go
};

}  // namespace eng
