// The application singleton pointer and the requested GL attributes.
#include "engine/app/Application.h"

namespace eng {
namespace {
Application* g_app = nullptr;
GLContextAttrs g_attrs;
}  // namespace

Application::Application() { g_app = this; }
Application::~Application() {
    if (g_app == this) g_app = nullptr;
}
Application* Application::getInstance() { return g_app; }
void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }
const GLContextAttrs& Application::getGLContextAttrs() { return g_attrs; }

}  // namespace eng
