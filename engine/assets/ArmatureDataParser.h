// Reads the text of an armature file (docs/armature-format.md) into ArmatureData.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ArmatureData.h"

namespace eng {

/// Parses an armature file's text. Display pictures are resolved against `folder` (the file's own
/// directory). Empty with `error` filled when the text is not a valid armature file.
std::vector<std::shared_ptr<ArmatureData>> parseArmatureFile(const std::string& text, const std::string& folder,
                                                             std::string& error);

}  // namespace eng
