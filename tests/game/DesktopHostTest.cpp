// The desktop stand-in for the phone's host: calls that would open a host screen leave a short note.
#include <gtest/gtest.h>

#include "engine/base/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/DesktopHost.h"

TEST(DesktopHost, HostScreensLeaveAShortNoteInTheCorner) {
    eng::FileUtils::getInstance().addSearchPath("res/fonts");
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    DesktopHost::showAdsInGame();
    eng::Node* note = scene->getChildByName("hostNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getLocalZOrder(), 1000);
    for (int i = 0; i < 97; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(scene->getChildByName("hostNote"), nullptr) << "gone after 1.6 s";
    EXPECT_FALSE(DesktopHost::isExistApp("com.example.any"));
    eng::Director::getInstance()->reset();
}
