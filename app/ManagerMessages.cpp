// The toast and the loading indicator.
#include "app/Manager.h"
#include "app/MessageDialogLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace {
// Retained, so a scene change that destroys its parent never leaves us pointing at freed memory.
eng::RefPtr<eng::Node> g_loading;
}  // namespace

void Manager::displayMessage(const std::string& text, eng::Node* parent) {
    ENG_LOGI("toast", "%s", text.c_str());
    MessageDialogLayer* toast = MessageDialogLayer::create(text);
    if (!toast) return;
    toast->setPosition(0, 0);
    if (!parent) {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) {
            ENG_LOGW("toast", "no screen to show \"%s\" on", text.c_str());
            return;
        }
        parent = scene->getChildren().front().get();
    }
    parent->addChild(toast, 999);
}

void Manager::showLoading() { showLoading(nullptr); }

void Manager::showLoading(eng::Node* parent) {
    hideLoading();
    eng::Node* indicator = eng::Node::create();
    indicator->setName("loadingIndicator");
    indicator->setPosition(0, 0);
    if (eng::Sprite* spinner = eng::Sprite::createWithSpriteFrameName("dialog_icon_loading.png")) {
        spinner->setPosition(640, 360);
        spinner->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::RotateBy::create(0, 30), eng::DelayTime::create(0.3f))));
        indicator->addChild(spinner);
    }
    if (!parent) parent = eng::Director::getInstance()->getRunningScene();
    if (!parent) return;
    parent->addChild(indicator, 999);
    g_loading = indicator;
}

void Manager::hideLoading() {
    if (!g_loading) return;
    g_loading->removeFromParent();
    g_loading = nullptr;
}

bool Manager::isLoadingShown() { return g_loading && g_loading->getParent(); }
