// The director: scenes, viewport and the frame.
#include "engine/scene/Director.h"

#include "engine/base/Log.h"
#include "engine/gfx/Renderer.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {
bool g_alive = false;
}

Director* Director::getInstance() {
    static Director director;
    return &director;
}

Director* Director::getInstanceIfAlive() { return g_alive ? getInstance() : nullptr; }

Director::Director() {
    g_alive = true;
    scheduler_.setActionManager(&actionManager_);
    viewport_ = computeShowAll(design_, design_);
}

Director::~Director() {
    // Scenes still held here die with the process; do not let their nodes call back into us.
    g_alive = false;
}

void Director::swapTo(Scene* scene) {
    RefPtr<Scene> old = running_;
    running_ = scene;
    ++sceneChanges_;
    if (scene) scene->markContentChanged();  // a new picture for the frame loop
    dispatcher_.setScene(scene);
    if (old) {
        old->onExit();
        old->cleanup();
        old->retain();
        old->autorelease();  // dies at the end of the frame, after any of its code on the stack
    }
    if (scene) scene->onEnter();
}

void Director::runWithScene(Scene* scene) {
    ENG_ASSERT(scene != nullptr, "runWithScene(nullptr): the scene factory failed");
    ENG_ASSERT(!running_, "runWithScene is for the first scene; use replaceScene afterwards");
    swapTo(scene);
}

void Director::replaceScene(Scene* scene) {
    ENG_ASSERT(scene != nullptr, "replaceScene(nullptr): the scene factory failed");
    swapTo(scene);
}

void Director::setView(View* view) {
    view_ = view;
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = {width, height};
    policy_ = policy;
    if (policy != ResolutionPolicy::ShowAll)
        ENG_LOGW("director", "only the show-all policy is supported; using it for policy %d", int(policy));
    updateViewport();
}

void Director::updateViewport() {
    Size frame = view_ ? view_->getFrameSize() : design_;
    viewport_ = computeShowAll(frame, design_);
}

std::optional<Vec2> Director::frameToDesign(Vec2 pixel) const { return eng::frameToDesign(viewport_, design_, pixel); }

void Director::mainLoop(float dt) {
    ++frames_;
    lastDt_ = dt;
    scheduler_.update(dt);
    AutoreleasePool::instance().drain();
}

bool Director::hasVisibleChangesSince(uint64_t contentRevision) { return Node::contentRevision() != contentRevision; }

void Director::drawScene(Renderer& renderer) {
    if (running_) running_->visit(renderer, AffineTransform::identity(), DrawState{});
}

void Director::reset() {
    if (running_) {
        RefPtr<Scene> old = running_;
        running_ = nullptr;
        dispatcher_.setScene(nullptr);
        old->onExit();
        old->cleanup();
    }
    dispatcher_.removeAllListeners();
    // Nodes outside the scene may still hold actions and timers; drop them too.
    actionManager_.removeAll();
    scheduler_.unscheduleAll();
    AutoreleasePool::instance().drain();
    view_ = nullptr;
    design_ = {1280, 720};
    viewport_ = computeShowAll(design_, design_);
    interval_ = 1.0 / 60.0;
    animating_ = true;
    ending_ = false;
}

}  // namespace eng
