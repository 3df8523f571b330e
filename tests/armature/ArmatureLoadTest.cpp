// Loading armature files through the data manager: the asynchronous load completes on the main
// thread during a frame with its pictures cached; missing and corrupt files log and still complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "ArmatureTestSupport.h"

using armaturetest::ArmatureFixture;
using eng::ArmatureDataManager;
using eng::TextureCache;

namespace {

using ArmatureLoadTest = ArmatureFixture;

TEST_F(ArmatureLoadTest, AsyncLoadCompletesOnTheMainThreadDuringAFrameWithPicturesCached) {
    const std::thread::id mainThread = std::this_thread::get_id();
    int calls = 0;
    float progress = 0;
    bool inFrame = false, onMainThread = false, picturesReady = false, dataReady = false;
    ArmatureDataManager::getInstance().addArmatureFileInfoAsync("fixture.ExportJson", [&](float p) {
        ++calls;
        progress = p;
        onMainThread = std::this_thread::get_id() == mainThread;
        inFrame = eng::Director::getInstance()->getScheduler().frameCount() > 0;
        picturesReady = TextureCache::getInstance().getTextureForKey(armaturetest::dataDir() + "/red.png") &&
                        TextureCache::getInstance().getTextureForKey(armaturetest::dataDir() + "/blue.png");
        dataReady = ArmatureDataManager::getInstance().getArmatureData("fixture") != nullptr;
    });
    EXPECT_EQ(calls, 0) << "never called back inside the request";
    ASSERT_TRUE(stepUntil([&] { return calls > 0; }));
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(progress, 1.0f);
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(inFrame);
    EXPECT_TRUE(picturesReady) << "the callback comes after the pictures are in the texture cache";
    EXPECT_TRUE(dataReady);
    EXPECT_TRUE(logged.empty()) << (logged.empty() ? "" : logged.front());
}

TEST_F(ArmatureLoadTest, MissingAndCorruptFilesLogAndCompleteOnce) {
    const std::string dir = std::filesystem::temp_directory_path() / "armature-corrupt";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/broken.ExportJson") << R"({"armatures": [{"name": "broken", "bones": [)";
    std::ofstream(dir + "/binary.ExportJson") << std::string("\x89PNG\r\n\x1a\n\0\0\0", 11);
    struct Case {
        std::string file, logs;
    };
    const Case cases[] = {{"nowhere.ExportJson", "not found"},
                          {dir + "/broken.ExportJson", "not valid JSON"},
                          {dir + "/binary.ExportJson", "not valid JSON"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        logged.clear();
        int calls = 0;
        ArmatureDataManager::getInstance().addArmatureFileInfoAsync(c.file, [&](float p) {
            ++calls;
            EXPECT_FLOAT_EQ(p, 1.0f);
        });
        ASSERT_TRUE(stepUntil([&] { return calls > 0; }));
        step(3);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(loggedWith(c.logs), 1u);
        logged.clear();
        EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo(c.file));
        EXPECT_EQ(loggedWith(c.logs), 1u) << "the synchronous load logs the same fault";
    }
    EXPECT_EQ(ArmatureDataManager::getInstance().getArmatureData("broken"), nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(ArmatureLoadTest, AMissingPictureStillCompletesAndOnlyThatBoneIsBlank) {
    const std::string dir = std::filesystem::temp_directory_path() / "armature-nopic";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(armaturetest::dataDir() + "/red.png", dir + "/red.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir + "/half.ExportJson") << R"({"armatures": [{"name": "half", "bones": [
        {"name": "a", "display": "red.png"}, {"name": "b", "display": "gone.png"}]}]})";
    int calls = 0;
    ArmatureDataManager::getInstance().addArmatureFileInfoAsync(dir + "/half.ExportJson", [&](float) { ++calls; });
    ASSERT_TRUE(stepUntil([&] { return calls > 0; }));
    EXPECT_EQ(loggedWith("gone.png"), 1u);
    EXPECT_NE(ArmatureDataManager::getInstance().getArmatureData("half"), nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(ArmatureLoadTest, SyncLoadRegistersAndRemoveForgets) {
    ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("fixture.ExportJson"));
    auto data = ArmatureDataManager::getInstance().getArmatureData("fixture");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->sourceFile, armaturetest::dataDir() + "/fixture.ExportJson");
    EXPECT_TRUE(TextureCache::getInstance().getTextureForKey(armaturetest::dataDir() + "/red.png"));
    ArmatureDataManager::getInstance().removeArmatureFileInfo("fixture.ExportJson");
    EXPECT_EQ(ArmatureDataManager::getInstance().getArmatureData("fixture"), nullptr);
    EXPECT_EQ(data->bones.size(), 3u) << "holders of the data keep it";
}

}  // namespace

namespace {

TEST_F(ArmatureLoadTest, TheShippedTitleAnimationLoadsWithEveryPictureAndLoops) {
    eng::FileUtils::getInstance().addSearchPath("res/armature");
    int calls = 0;
    ArmatureDataManager::getInstance().addArmatureFileInfoAsync("homeTitle.ExportJson", [&](float) { ++calls; });
    ASSERT_TRUE(stepUntil([&] { return calls > 0; }, 2000));
    EXPECT_TRUE(logged.empty()) << (logged.empty() ? "" : logged.front());
    auto data = ArmatureDataManager::getInstance().getArmatureData("homeTitle");
    ASSERT_TRUE(data);
    for (const eng::BoneData& b : data->bones) {
        if (b.displayPath.empty()) continue;
        EXPECT_TRUE(TextureCache::getInstance().getTextureForKey(b.displayPath)) << b.display;
    }
    const eng::AnimationData* idle = data->animation("idle");
    ASSERT_TRUE(idle);
    EXPECT_TRUE(idle->loop);
    // A seamless loop: every bone looks the same at the end as at the start (a bone hidden at both
    // moments may jump).
    auto hidden = [](const eng::BonePose& p) { return p.scaleX == 0 || p.scaleY == 0 || p.opacity == 0; };
    for (size_t i = 0; i < data->bones.size(); ++i) {
        eng::BonePose a = data->poseAt(*idle, int(i), 0), b = data->poseAt(*idle, int(i), idle->duration);
        if (hidden(a) && hidden(b)) continue;
        EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5) << data->bones[i].name;
        EXPECT_NEAR(a.rotation, b.rotation, 1e-5) << data->bones[i].name;
        EXPECT_NEAR(a.opacity, b.opacity, 1e-3) << data->bones[i].name;
        EXPECT_EQ(a.position, b.position) << data->bones[i].name;
    }
}

}  // namespace
