// Texture cache: loading by name and path, asynchronous loads that finish on the main thread during
// a frame, failures that complete empty, and freeing what nobody holds.
#include <fstream>
#include <thread>

#include "engine/assets/TextureCache.h"
#include "engine/render/Sprite.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

class TextureCacheTest : public rt::RenderTest {
protected:
    void TearDown() override {
        TextureCache::getInstance().waitForWorker();
        step(2);  // finish anything queued for the main thread
        TextureCache::getInstance().removeAllTextures();
        rt::RenderTest::TearDown();
    }
    // Steps frames until `done` or a few seconds have passed.
    bool stepUntil(const bool& done) {
        for (int i = 0; i < 3000 && !done; ++i) {
            step();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done;
    }
};

TEST_F(TextureCacheTest, SyncLoadCachesByFullPathAndDrawsFromFiles) {
    std::string path = writePng("icon.png", rt::solidImage(30, 20, rt::kGreen));
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* t = cache.addImage(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getPixelsWide(), 30);
    EXPECT_EQ(t->getPixelsHigh(), 20);
    EXPECT_TRUE(t->isOpaque());
    EXPECT_EQ(cache.addImage(path), t) << "cached";
    FileUtils::getInstance().addSearchPath(dir);
    EXPECT_EQ(cache.addImage("icon.png"), t) << "a bare name through the search paths finds the same entry";

    Sprite* s = Sprite::create(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->debugFrame(), path);
    s->setPosition(100, 100);
    scene->addChild(s);
    render();
    EXPECT_TRUE(rt::near(at(100, 100), rt::kGreen));
}

TEST_F(TextureCacheTest, AsyncLoadCompletesOnTheMainThreadInsideAFrame) {
    std::string path = writePng("async.png", rt::solidImage(16, 16, rt::kRed));
    const auto mainThread = std::this_thread::get_id();
    bool done = false, inFrame = false, second = false;
    Texture2D* got = nullptr;
    // The director's frame count shows whether the callback runs inside mainLoop.
    uint64_t framesBefore = 0;
    TextureCache::getInstance().addImageAsync(path, [&](Texture2D* t) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        inFrame = Director::getInstance()->getTotalFrames() > framesBefore;
        got = t;
        done = true;
    });
    TextureCache::getInstance().addImageAsync(path, [&](Texture2D* t) {
        EXPECT_EQ(t, got) << "two requests for one file share one load";
        second = true;
    });
    framesBefore = Director::getInstance()->getTotalFrames();
    EXPECT_FALSE(done) << "never inside the call";
    ASSERT_TRUE(stepUntil(done));
    EXPECT_TRUE(inFrame);
    EXPECT_TRUE(second);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->getPixelsWide(), 16);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey(path), got);

    bool again = false;
    TextureCache::getInstance().addImageAsync(path, [&](Texture2D* t) {
        EXPECT_EQ(t, got);
        again = true;
    });
    EXPECT_FALSE(again) << "a cached texture still completes on a later frame";
    step();
    EXPECT_TRUE(again);
}

TEST_F(TextureCacheTest, FailedLoadsCompleteEmptyAndAreLogged) {
    rt::LogCapture log;
    std::ofstream(dir + "broken.png") << "not a picture";
    int calls = 0;
    std::vector<Texture2D*> results;
    for (const std::string& p : {dir + "missing.png", dir + "broken.png"})
        TextureCache::getInstance().addImageAsync(p, [&](Texture2D* t) {
            results.push_back(t);
            ++calls;
        });
    bool two = false;
    for (int i = 0; i < 3000 && calls < 2; ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    two = calls == 2;
    ASSERT_TRUE(two);
    EXPECT_EQ(results, (std::vector<Texture2D*>{nullptr, nullptr}));
    EXPECT_EQ(log.count("missing.png"), 1);
    EXPECT_EQ(log.count("broken.png"), 1);

    EXPECT_EQ(TextureCache::getInstance().addImage(dir + "broken.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().addImage(dir + "broken.png"), nullptr);
    EXPECT_EQ(log.count("broken.png"), 2) << "the sync path reports a name once";
}

TEST_F(TextureCacheTest, ParallelLoadsEachCompleteOnceOnTheMainThreadInAnyOrder) {
    // Pictures large enough that their decodes overlap, three requests for one of them, a missing
    // and a corrupt file among them.
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) {
        Image img = rt::quadrantImage(256 + 16 * i);
        for (size_t b = 0; b < img.rgba.size(); b += 4) img.rgba[b + 1] = uint8_t(b * 7 + i);  // less compressible
        paths.push_back(writePng("sheet" + std::to_string(i) + ".png", img));
    }
    std::ofstream(dir + "corrupt.png") << "\x89PNG\r\n\x1a\n but nothing after";
    std::vector<std::string> requests = paths;
    requests.push_back(paths[3]);
    requests.push_back(paths[3]);
    requests.push_back(dir + "missing.png");
    requests.push_back(dir + "corrupt.png");

    TextureCache& cache = TextureCache::getInstance();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> calls(requests.size(), 0);
    std::vector<Texture2D*> got(requests.size(), nullptr);
    size_t finished = 0;
    bool offMain = false, insideCall = true;
    for (size_t i = 0; i < requests.size(); ++i)
        cache.addImageAsync(requests[i], [&, i](Texture2D* t) {
            offMain = offMain || std::this_thread::get_id() != mainThread;
            ++calls[i];
            got[i] = t;
            ++finished;
        });
    insideCall = finished > 0;
    EXPECT_LE(cache.pendingAsyncLoads(), paths.size() + 1) << "the repeated file is decoded once";
    for (int i = 0; i < 3000 && finished < requests.size(); ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(finished, requests.size());
    EXPECT_FALSE(insideCall);
    EXPECT_FALSE(offMain) << "every callback on the main thread";
    EXPECT_EQ(calls, std::vector<int>(requests.size(), 1)) << "each callback exactly once";
    for (size_t i = 0; i < paths.size(); ++i) {
        ASSERT_TRUE(got[i]) << paths[i];
        EXPECT_EQ(got[i]->getPixelsWide(), 256 + 16 * int(i));
        EXPECT_EQ(cache.getTextureForKey(paths[i]), got[i]);
    }
    EXPECT_EQ(got[8], got[3]) << "requests for one file share its texture";
    EXPECT_EQ(got[9], got[3]);
    EXPECT_EQ(got[10], nullptr) << "missing";
    EXPECT_EQ(got[11], nullptr) << "corrupt";
    EXPECT_GE(cache.decodeThreads(), 1);
    EXPECT_LE(cache.decodeThreads(), 4);
    EXPECT_LE(cache.startedDecodeThreads(), cache.decodeThreads());
    if (std::thread::hardware_concurrency() > 2) {
        EXPECT_GT(cache.startedDecodeThreads(), 1) << "decoded side by side";
    }
}

TEST_F(TextureCacheTest, LoadedPicturesBleedColourIntoTransparentEdges) {
    Image img = Image::blank(5, 1);
    img.pixel(0, 0)[0] = 255;  // one opaque red pixel at the left end
    img.pixel(0, 0)[3] = 255;
    Texture2D* t = TextureCache::getInstance().addImage(writePng("edge.png", img));
    ASSERT_TRUE(t);
    const uint8_t* next = t->pixels()->pixel(1, 0);
    EXPECT_EQ((std::vector<int>{next[0], next[1], next[2], next[3]}), (std::vector<int>{255, 0, 0, 0}))
        << "smooth scaling then fades to red, not to black";
    EXPECT_EQ(t->pixels()->pixel(3, 0)[0], 0) << "only the pixels next to visible ones";
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesInUse) {
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* kept = cache.addImage(writePng("kept.png", rt::solidImage(4, 4, rt::kRed)));
    cache.addImage(writePng("dropped.png", rt::solidImage(4, 4, rt::kBlue)));
    Sprite* s = Sprite::createWithTexture(kept);
    scene->addChild(s);
    render();  // uploads both to the renderer? only the drawn one
    step();    // drain the pool
    const int64_t before = Texture2D::liveTextures();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTextureForKey(dir + "kept.png"), kept);
    EXPECT_EQ(Texture2D::liveTextures(), before - 1) << "the unused one is freed at once";
    s->removeFromParent();
    step();
    render();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(renderer->uploadedTextures(), 0u) << "its upload died with it";
}

}  // namespace
