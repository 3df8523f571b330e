// libFuzzer target for layout files: any text must give a node tree or null, never a crash, a hang or
// a leak; the trees it does build are walked and freed like a screen's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"

namespace {
size_t countNodes(const eng::Node* n) {
    size_t count = 1;
    for (const auto& c : n->getChildren()) count += countNodes(c.get());
    return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::log::setLevel(eng::LogLevel::Off);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (eng::Node* root = eng::LayoutReader::loadFromString(text, "fuzz.json")) {
        // What a screen does with a tree: look names up and read its bounds.
        root->findDescendant("bg");
        root->getWorldBoundingBox();
        if (countNodes(root) == 0) __builtin_trap();
    }
    // A screen's tree lives until the end of the frame; so do these.
    eng::AutoreleasePool::instance().drain();
    return 0;
}
