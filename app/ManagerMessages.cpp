// Temporary stand-in until the toast lands: displayMessage only logs its text, so the profile and
// the host bridge can be built and tested on their own. Replace this file wholesale.
#include "app/Manager.h"

#include "engine/base/Log.h"

void Manager::displayMessage(const std::string& text, eng::Node* /*parent*/) {
    ENG_LOGI("toast", "%s", text.c_str());
}
