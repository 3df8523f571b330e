// How a batch goes out on SDL's software renderer, whose triangle rasteriser is slow and whose
// rectangle shortcut loses per-corner texture coordinates: turned rectangles become rotated copies,
// pictures stored turned in their sheet are kept as real triangles, the rest goes out as geometry.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/Renderer.h"

namespace eng::sdlsw {

/// Draws `indexCount / 3` triangles of `vertices` (target pixels) with `texture` (may be null).
/// `opaque`: the batch was set to draw without blending. `scratch` is reused between calls.
/// Returns false when SDL reported an error.
bool drawBatch(SDL_Renderer* renderer, SDL_Texture* texture, bool opaque, const Vertex* vertices, int vertexCount,
               const int* indices, int indexCount, std::vector<Vertex>& scratch);

}  // namespace eng::sdlsw
