// libFuzzer target for sprite-sheet property lists: the XML reader, the value tree and the frame
// table must reject or read any input without crashing, hanging or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteSheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto sheet = eng::readSpriteSheet(text)) {
        for (const eng::SheetFrame& f : sheet->frames) {
            // What the frame cache relies on for every frame it accepts.
            if (!(f.rect.size.width > 0 && f.rect.size.height > 0 && f.originalSize.width > 0)) __builtin_trap();
        }
    }
    // The pieces the reader uses, on their own.
    eng::parsePlistRect(text);
    eng::parsePlistPair(text);
    return 0;
}
