// Temporary stand-ins until the toast and the sound module land: they only log, so the profile and
// the host bridge can be built and tested on their own. Replace this file wholesale.
#include "app/Manager.h"

#include "engine/base/Log.h"

void Manager::displayMessage(const std::string& text, eng::Node* /*parent*/) {
    ENG_LOGI("toast", "%s", text.c_str());
}

// Weak so that the real definitions win as soon as they exist in any linked object.
__attribute__((weak)) void Manager::pauseAllEffects() { ENG_LOGD("sound", "pauseAllEffects (stub)"); }
__attribute__((weak)) void Manager::resumeAllEffects() { ENG_LOGD("sound", "resumeAllEffects (stub)"); }
