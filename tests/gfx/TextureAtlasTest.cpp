// The shared atlas: packing, the repeated border, reuse of freed space, new pages, emptying idle pages
// and growing when full, the limits; and the changed-rectangle log of textures that renderers re-upload
// from.
#include <gtest/gtest.h>

#include "engine/gfx/TextureAtlas.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

Image filled(int w, int h, uint8_t r, uint8_t a = 255) {
    Image img = Image::blank(w, h);
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = r, img.rgba[i + 3] = a;
    return img;
}

TEST(TextureAtlas, PacksPicturesApartWithTheirEdgeRepeatedAround) {
    TextureAtlas atlas("test", 64, 2, 40);
    RefPtr<AtlasRegion> a = atlas.add(filled(10, 6, 100));
    RefPtr<AtlasRegion> b = atlas.add(filled(12, 6, 200));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getTexture(), b->getTexture()) << "one page";
    EXPECT_EQ(a->getRect().size, Size(10, 6));
    const Rect ra = a->getRect(), rb = b->getRect();
    EXPECT_TRUE(ra.maxX() + 2 <= rb.minX() || rb.maxX() + 2 <= ra.minX() || ra.maxY() + 2 <= rb.minY() ||
                rb.maxY() + 2 <= ra.minY())
        << "two pixels apart: each one's border";
    const auto pagePixels = a->getTexture()->pixels();
    const Image& page = *pagePixels;
    EXPECT_EQ(page.pixel(int(ra.minX()), int(ra.minY()))[0], 100);
    EXPECT_EQ(page.pixel(int(ra.minX()) - 1, int(ra.minY()) - 1)[0], 100) << "the corner repeated";
    EXPECT_EQ(page.pixel(int(ra.maxX()), int(ra.midY()))[0], 100) << "the right edge repeated";
    const QuadUv uv = a->uv();
    EXPECT_FLOAT_EQ(uv.tl.x, ra.minX() / 64);
    EXPECT_FLOAT_EQ(uv.bl.y, ra.maxY() / 64) << "v runs down the page";
    EXPECT_EQ(atlas.regionCount(), 2);
}

TEST(TextureAtlas, FreedSpaceIsReusedAndFullPagesMakeNewOnesUpToTheLimit) {
    TextureAtlas atlas("test", 64, 2, 40);
    RefPtr<AtlasRegion> first = atlas.add(filled(30, 20, 1));
    const Rect where = first->getRect();
    first = nullptr;
    EXPECT_EQ(atlas.regionCount(), 0);
    RefPtr<AtlasRegion> again = atlas.add(filled(30, 20, 2));
    EXPECT_EQ(again->getRect(), where) << "the same place";

    std::vector<RefPtr<AtlasRegion>> many;
    for (int i = 0; i < 20; ++i) {
        RefPtr<AtlasRegion> r = atlas.add(filled(30, 20, 3));
        if (!r) break;
        many.push_back(r);
    }
    EXPECT_EQ(atlas.pageCount(), 2 * TextureAtlas::kGrowth) << "grown past its two pages, all in use";
    EXPECT_EQ(many.size(), 4u * 2 * TextureAtlas::kGrowth - 1)
        << "four 32 x 22 slots a 64 x 64 page, less the one held";
    EXPECT_EQ(atlas.add(filled(30, 20, 4)), nullptr) << "every page full";
    EXPECT_EQ(atlas.add(filled(41, 5, 4)), nullptr) << "larger than a picture may be";
    EXPECT_EQ(atlas.add(Image{}), nullptr);

    Texture2D* second = many.back()->getTexture();
    many.erase(std::remove_if(many.begin(), many.end(), [&](const auto& r) { return r->getTexture() == second; }),
               many.end());
    EXPECT_EQ(atlas.pageCount(), 2 * TextureAtlas::kGrowth - 1) << "an emptied page after the first is let go";
}

TEST(TextureAtlas, AFullAtlasEmptiesThePageDrawnFromLeastRecentlyThenGrows) {
    TextureAtlas atlas("test", 64, 2, 40);
    std::vector<RefPtr<AtlasRegion>> a, b;  // the two pages' pictures
    for (int i = 0; i < 8; ++i) (i < 4 ? a : b).push_back(atlas.add(filled(30, 20, uint8_t(i))));
    ASSERT_EQ(atlas.pageCount(), 2);
    ASSERT_NE(a[0]->getTexture(), b[0]->getTexture());
    for (auto& r : a) r->markUsed(9);
    for (auto& r : b) r->markUsed(3);

    RefPtr<AtlasRegion> fresh = atlas.add(filled(30, 20, 50), 10);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->getTexture(), b[0]->getTexture()) << "the page not drawn from since frame 3 was emptied";
    EXPECT_EQ(atlas.evictions(), 1);
    for (auto& r : b) EXPECT_TRUE(r->isEvicted());
    for (auto& r : a) EXPECT_FALSE(r->isEvicted());
    b.clear();  // dropping evicted pictures gives nothing back twice
    EXPECT_EQ(atlas.regionCount(), 5);
    EXPECT_EQ(atlas.pageCount(), 2);

    // Every page drawn from in this frame or the one before: nothing is emptied, the atlas grows.
    fresh->markUsed(10);
    for (auto& r : a) r->markUsed(11);
    std::vector<RefPtr<AtlasRegion>> more;
    auto addDrawn = [&](uint8_t value) {  // a picture its owner draws at once, as labels do
        RefPtr<AtlasRegion> r = atlas.add(filled(30, 20, value), 11);
        if (r) r->markUsed(11);
        more.push_back(r);
        return r;
    };
    for (int i = 0; i < 3; ++i) addDrawn(60);  // the rest of page b
    testsupport::LogCapture log;
    ASSERT_TRUE(addDrawn(70));
    EXPECT_EQ(atlas.pageCount(), 3);
    EXPECT_EQ(atlas.evictions(), 1);
    EXPECT_EQ(log.count("more than 2 pages of pictures are in use"), 1) << log.all();

    // Full and grown as far as it goes: refusals are logged the 1st, 10th, 100th... time.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(addDrawn(80));
    ASSERT_EQ(atlas.pageCount(), 2 * TextureAtlas::kGrowth);
    int refused = 0;
    for (int i = 0; i < 1000; ++i) refused += atlas.add(filled(30, 20, 90), 11) == nullptr;
    EXPECT_EQ(refused, 1000);
    EXPECT_EQ(log.count("are full and in use"), 4) << log.all();
}

TEST(TextureAtlas, TexturesReportTheRectanglesThatChanged) {
    Texture2D* t = Texture2D::createWithImage(filled(32, 32, 0), "log");
    const uint64_t start = t->getRevision();
    EXPECT_EQ(t->changedSince(start), Rect{}) << "nothing yet";
    t->updateRegion(4, 6, filled(3, 2, 9));
    t->updateRegion(30, 30, filled(5, 5, 9));  // cut to the picture
    EXPECT_EQ(t->changedSince(start), Rect(4, 6, 28, 26)) << "both changes together";
    EXPECT_EQ(t->changedSince(start + 1), Rect(30, 30, 2, 2));
    EXPECT_EQ(t->pixels()->pixel(5, 7)[0], 9);
    EXPECT_TRUE(t->isOpaque());
    t->updateRegion(0, 0, filled(1, 1, 9, 10));
    EXPECT_FALSE(t->isOpaque()) << "a see-through part";
    for (int i = 0; i < 70; ++i) t->updateRegion(0, 0, filled(1, 1, 9));
    EXPECT_EQ(t->changedSince(start), std::nullopt) << "too far behind: upload everything";
    const uint64_t before = t->getRevision();
    t->updateImage(filled(8, 8, 1));
    EXPECT_EQ(t->changedSince(before), std::nullopt) << "replaced";
    EXPECT_EQ(t->changedSince(t->getRevision()), Rect{});
}

}  // namespace
