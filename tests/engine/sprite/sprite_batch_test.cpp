// Batch nodes and draw runs: what one headless frame sends to the device.
#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

// The parts of a recorded draw call that these tests compare. The defaulted equality lets whole
// vectors of runs be checked at once.
struct DrawRun {
    TextureId texture;
    BlendMode blend;
    int quads;
    bool operator==(const DrawRun&) const = default;
};

// GoogleTest uses this operator to print the runs when a comparison fails.
std::ostream& operator<<(std::ostream& out, const DrawRun& r) {
    return out << "{texture " << r.texture << ", blend " << int(r.blend) << ", " << r.quads << " quads}";
}

std::vector<DrawRun> recordedRuns(HeadlessRunner& run) {
    std::vector<DrawRun> out;
    // Each quad has four vertices, so dividing the vertex count by 4 gives the number of quads.
    for (const auto& call : run.renderer().lastFrame()) out.push_back({call.texture, call.blend, call.vertexCount / 4});
    return out;
}

TEST(SpriteBatch, AFrameDrawsInTheExpectedRuns) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    TextureCache& cache = TextureCache::getInstance();
    Texture* background = cache.addImage(spritetest::placeImage(32, 32, 1), "background");
    Texture* sheet = cache.addImage(spritetest::placeImage(64, 64, 2), "sheet");

    // The z-orders 0 to 5 given to the scene's children fix the drawing order, and with it the
    // order of the expected runs.
    scene->addChild(Sprite::createWithTexture(background), 0);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 32);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getCapacity(), 32u);
    scene->addChild(batch, 1);
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::createWithTexture(sheet, Rect(float(i * 8), 0, 8, 8));
        s->setPosition(float(40 + i * 10), 40);
        batch->addChild(s, i % 2);  // z-order shuffles them but keeps them together
    }
    // A fade layer, then two glows of the sheet (additive), then a last sprite.
    scene->addChild(ColorLayer::create({0, 0, 0, 100}, 50, 50), 2);
    // The glows are ordinary children of the scene, not of a batch node, yet neighbours with the
    // same texture and blend mode are expected to share one run.
    for (int i = 0; i < 2; ++i) {
        Sprite* glow = Sprite::createWithTexture(sheet, Rect(0, 8, 8, 8));
        glow->setBlendMode(BlendMode::Additive);
        scene->addChild(glow, 3);
    }
    // Same texture as the glows but normal blending, so it needs a run of its own.
    scene->addChild(Sprite::createWithTexture(sheet), 4);
    // An invisible sprite must add nothing; if drawn, it would show up as a sixth run.
    Sprite* hidden = Sprite::createWithTexture(background);
    hidden->setVisible(false);
    scene->addChild(hidden, 5);

    run.runFrames(1);
    // The colour layer has no texture and appears as texture 0. It also separates the batch from
    // the later sheet sprites.
    const std::vector<DrawRun> expected = {
        {background->id(), BlendMode::Normal, 1}, {sheet->id(), BlendMode::Normal, 5}, {0, BlendMode::Normal, 1},
        {sheet->id(), BlendMode::Additive, 2},    {sheet->id(), BlendMode::Normal, 1},
    };
    EXPECT_EQ(recordedRuns(run), expected);

    // The batch's children keep their drawing order: z-order 0 first (0, 2, 4), then 1 and 3.
    const auto& v = run.renderer().lastFrameVertices();
    // Run 1 is the batch, and firstVertex tells where its quads begin among the vertices of the
    // whole frame.
    const int first = run.renderer().lastFrame()[1].firstVertex;
    std::vector<float> lefts;
    for (int q = 0; q < 5; ++q) lefts.push_back(v[size_t(first + 4 * q)].x);
    // Sprites are 8 wide and centred on x = 40 + 10 * i, so their left edges are 36 + 10 * i; the
    // order 0, 2, 4, 1, 3 gives this list.
    EXPECT_EQ(lefts, (std::vector<float>{36, 56, 76, 46, 66}));
}

TEST(SpriteBatch, TakesOnlySpritesOfItsTexture) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    TextureCache& cache = TextureCache::getInstance();
    Texture* sheet = cache.addImage(spritetest::placeImage(16, 16, 1), "sheet");
    Texture* other = cache.addImage(spritetest::placeImage(16, 16, 2), "other");
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
    scene->addChild(batch);

    // Unsuitable children are refused with a log message, and the batch stays empty.
    batch->addChild(Sprite::createWithTexture(other));
    batch->addChild(Node::create(), 0, 7);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_TRUE(run.log().contains("can't take a sprite of texture other"));
    EXPECT_TRUE(run.log().contains("takes only sprites"));
    Sprite* mine = Sprite::createWithTexture(sheet);
    batch->addChild(mine, 0, "mine");
    EXPECT_EQ(batch->getChildByName("mine"), mine);
    EXPECT_EQ(mine->getBatchNode(), batch);

    // A child that changes its texture afterwards still draws, apart.
    mine->setTexture(other);
    run.runFrames(1);
    ASSERT_EQ(run.renderer().lastFrame().size(), 1u);
    EXPECT_EQ(run.renderer().lastFrame()[0].texture, other->id());
    EXPECT_TRUE(run.log().contains("holds a child of another texture"));

    // Without a usable texture, creation gives null rather than an empty batch, so callers have to
    // check the result.
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(SpriteBatchNode::create("missing.pvr.ccz"), nullptr);
}

}  // namespace
