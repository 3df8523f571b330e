// The renderer on SDL_Renderer: the window's accelerated renderer (software as a fallback), or SDL's
// software renderer on an RGBA surface for offscreen frames (headless runs, tests, screenshots),
// which needs no display. Batches go out through SDL_RenderGeometry; offscreen, most quads are
// composed on the CPU instead (sdlsw::Compositor).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/gfx/BatchRenderer.h"
#include "engine/gfx/PixelCompositing.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

class Director;
class Node;
namespace sdlsw {
class Compositor;
}

class SdlRenderer : public BatchRenderer {
public:
    enum class Kind { Accelerated, Software, Offscreen };

    /// A renderer for `window`: accelerated when `preferAccelerated` and the driver offers one, else
    /// software. Null on failure (logged).
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool preferAccelerated = true,
                                                        bool vsync = true);
    /// A renderer on its own hidden window of `width` x `height` (benchmarks of the accelerated
    /// path). Needs a display; null without one (logged).
    static std::unique_ptr<SdlRenderer> createWithHiddenWindow(int width, int height, bool preferAccelerated);
    /// A software renderer drawing into its own `width` x `height` RGBA surface. Null on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears the target (letterbox borders in `border`) and starts a frame whose design area lands on
    /// `viewport`.
    void beginFrame(const Viewport& viewport, Size design, Color4B border = {0, 0, 0, 255});
    /// Sends what is left and shows the frame (presents a window; an offscreen surface just holds it).
    void endFrame();
    /// One whole frame of the director's running scene with the director's viewport, or (when
    /// `fitToOutput`) with show-all recomputed for this renderer's output size.
    void renderScene(Director& director, bool fitToOutput = true);
    /// One whole frame of `root` (a scene, or any node drawn from the design origin), show-all fitted.
    void renderNode(Node& root, Size design = {1280, 720});

    Kind kind() const { return kind_; }
    /// The SDL driver name ("software", "opengl", ...).
    std::string driverName() const;
    /// Output size in pixels.
    Size outputSize() const;
    /// The pixel at (x, y) from the top-left corner of the output, or empty outside it.
    std::optional<Color4B> readPixel(int x, int y) const;
    /// The whole output as a picture (reads back a window's renderer).
    std::optional<Image> readPixels() const;
    /// Writes the output as a PNG; false on failure (logged).
    bool savePng(const std::string& path) const;
    /// Uploads `texture` now when this renderer keeps its own copy (the accelerated kind), so its
    /// first draw uploads nothing and its CPU copy can go at once; the other kinds do nothing.
    void prepare(Texture2D* texture);
    /// Textures currently uploaded to this renderer.
    size_t uploadedTextures() const { return uploaded_.size(); }

    /// Offscreen renderers compose upright copies, and quads that repeat from frame to frame, on the
    /// CPU (on by default; see sdlsw::Compositor). Off: everything goes through SDL's software
    /// renderer. No effect on the other kinds.
    void setSoftwareCompositing(bool on);
    bool isSoftwareCompositing() const { return compositor_ != nullptr; }
    /// What the CPU compositor did in the last finished frame (zeros when it is off).
    const pixels::CompositingStats& compositingStats() const { return compositing_; }

    /// Still layers (Node::setStillLayer): the accelerated kind keeps each picture in a render
    /// target texture, the offscreen kind in premultiplied words on the CPU; the software window
    /// kind keeps none and draws the subtrees directly. On by default; off draws them directly.
    void setStillLayersEnabled(bool on);
    bool stillLayersEnabled() const;
    /// The render targets' contents were lost (SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET):
    /// every still layer renders again when next drawn.
    void renderTargetsLost();
    /// Pictures kept for still layers (dropped after kLayerKeepFrames frames unused).
    size_t stillLayerCount() const { return layers_.size(); }
    static constexpr uint64_t kLayerKeepFrames = 120;
    /// A layer made again in this many frames running is drawn directly (no picture) from then on,
    /// until it comes to a frame unchanged: a money counter rolling, a panel fading in.
    static constexpr int kBusyAfterFrames = 3;

    bool drawStillLayer(const void* layer, const LayerStamp& stamp) override;
    bool beginStillLayer(const void* layer, const LayerStamp& stamp) override;
    void endStillLayer() override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    /// Called by a texture's upload handle as it dies.
    void forgetTexture(Texture2D* texture);

protected:
    void submit(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                int indexCount) override;
    void applyClip(const std::optional<Rect>& pixelRect) override;

private:
    SdlRenderer();
    class Handle;
    Handle* handleFor(Texture2D* texture);
    SDL_Texture* upload(Texture2D* texture);
    const pixels::PremultipliedImage* cpuPixels(Texture2D* texture, int firstRow, int rows);

    // A still layer's picture as this renderer keeps it (SdlStillLayers.cpp).
    struct StillLayer {
        LayerStamp stamp;
        AffineTransform toPixels;  // the frame geometry it was recorded for
        Rect clip;                 // and the clip around it
        int outputW = 0, outputH = 0;
        pixels::PixelRect bounds;  // where its pixels lie on the target
        bool valid = false;
        uint64_t lastUsed = 0;
        uint64_t lastRecorded = 0;         // the frame it was last recorded in
        int recordedRun = 0;               // frames running it was recorded in, less one
        bool busy = false;                 // changing every frame: drawn directly until it holds still
        SDL_Texture* texture = nullptr;    // accelerated: the picture, `bounds` big
        pixels::PremultipliedImage image;  // offscreen: the picture at `bounds`
        StillLayer() = default;
        StillLayer(const StillLayer&) = delete;
        StillLayer& operator=(const StillLayer&) = delete;
        ~StillLayer();
    };
    // Whether `layer`'s picture was made for this frame geometry, clip and stamp.
    bool layerMatches(const StillLayer& layer, const LayerStamp& stamp) const;
    void showLayer(StillLayer& layer);
    bool keepRecordedBox(StillLayer& layer, const pixels::PixelRect& box);
    void dropLayers(bool all);
    pixels::PixelTarget surfaceTarget() const;

    Kind kind_ = Kind::Offscreen;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only
    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    std::unordered_set<Texture2D*> uploaded_;
    std::vector<Vertex> scratch_;
    std::vector<uint8_t> converted_;
    std::unique_ptr<sdlsw::Compositor> compositor_;
    pixels::CompositingStats compositing_;

    std::unordered_map<const void*, std::unique_ptr<StillLayer>> layers_;
    StillLayer* recording_ = nullptr;
    bool layersOn_ = true;
    bool layersUnsupported_ = false;  // the driver refused a render target or the blend mode
    uint64_t frameNumber_ = 0;
    // Offscreen: a layer records into this transparent stand-in for the surface's pixels (kept all
    // clear between recordings), while the frame's own pixels wait under framePixels_.
    std::vector<uint32_t> layerPixels_;
    void* framePixels_ = nullptr;
    // Accelerated: layers record into this one output-sized target, and each keeps only the box
    // it drew in (a layer as big as the screen costs a screen, a rack costs a rack). Let go once no
    // layer has recorded for kLayerKeepFrames frames.
    SDL_Texture* recordTarget_ = nullptr;
    int recordW_ = 0, recordH_ = 0;
    uint64_t lastRecordFrame_ = 0;
    void dropRecordTarget();
};

}  // namespace eng
