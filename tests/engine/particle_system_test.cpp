// Particle systems: emission at a rate, lifespans, duration and auto-remove,
// the three position types, one draw run per system, replay from a seed,
// and every particle description of the corpus.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/ParticleConfig.h"
#include "engine/ParticleSystem.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

// A steady emitter: particles that stand still (no speed, no gravity),
// 10 units wide, white, living `life` seconds.
ParticleConfig standingConfig(float rate, int total, float life, float duration = -1) {
    // The default duration of -1 means emission without end. Whatever isn't set here keeps the
    // config's own default, and tests change single fields on the returned copy.
    ParticleConfig c;
    c.maxParticles = total;
    c.emissionRate = rate;
    // Marks the rate as stated, just as the parser does for a file with its own rate, and not as
    // derived from total and lifespan.
    c.emissionRateGiven = true;
    c.lifespan = life;
    c.duration = duration;
    c.startSize = 10;
    c.finishSize = -1;
    c.startColor = {1, 1, 1, 1};
    c.finishColor = {1, 1, 1, 1};
    return c;
}

Texture* whiteTexture() {
    Image image;
    image.width = 2;
    image.height = 2;
    // 2 × 2 pixels of 4 bytes make 16 bytes; all at 255 they are opaque white.
    image.pixels.assign(16, 255);
    return Texture::createWithImage(image);
}

// Starts each test with a fresh runner, an empty running scene and a white texture. Tests put a
// system in with add(), step whole frames of 1/60 s and then read either the system's state or the
// vertices the renderer kept from the last frame.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
        texture = whiteTexture();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // texture.
        ASSERT_TRUE(texture);
    }
    // The returned pointer carries no count: the parent owns the system. A test that needs it
    // after it leaves the parent must hold a RefPtr.
    ParticleSystem* add(const ParticleConfig& config, Node* parent = nullptr) {
        ParticleSystem* system = ParticleSystem::createWithConfig(config, texture);
        EXPECT_TRUE(system);
        system->setPosition(500, 400);
        (parent ? parent : scene)->addChild(system);
        return system;
    }
    // Centres of the quads drawn last frame, in frame pixels.
    std::vector<Vec2> quadCentres() {
        // Each quad is four vertices in a row, and the first and third are opposite corners, so
        // their midpoint is the centre even when the quad is turned. Corners at x 495 and 505 give
        // 500. The result is a copy and stays valid when later frames are drawn.
        std::vector<Vec2> centres;
        const auto& v = run.renderer().lastFrameVertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4)
            centres.push_back({(v[i].x + v[i + 2].x) / 2, (v[i].y + v[i + 2].y) / 2});
        return centres;
    }

    // Members are destroyed in reverse order, so the texture reference is dropped while the runner
    // still exists. Keep the runner declared first.
    HeadlessRunner run;
    Scene* scene = nullptr;
    RefPtr<Texture> texture;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsTotal) {
    struct Case {
        float rate;
        int total;
        int frames;
        int expected;
    };
    // The expected count is rate × frames / 60, rounded down and capped at the total. 30 per
    // second gives 30 after 60 frames and still 30 after 61, since half a particle isn't born; 600
    // per second gives 10 in a single frame. With a life of 100 s none dies during a case.
    for (Case c : {Case{60, 500, 60, 60}, Case{30, 500, 60, 30}, Case{30, 500, 61, 30}, Case{7.5f, 500, 120, 15},
                   Case{600, 500, 1, 10}, Case{60, 10, 60, 10}, Case{0, 10, 60, 0}}) {
        SCOPED_TRACE(testing::Message() << c.rate << "/s for " << c.frames << " frames");
        ParticleSystem* system = add(standingConfig(c.rate, c.total, 100));
        run.runFrames(c.frames);
        EXPECT_EQ(system->particleCount(), c.expected);
        // Full means exactly at the total, which only the case with 60 per second and a total of
        // 10 reaches.
        EXPECT_EQ(system->isFull(), c.expected == c.total);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifespan) {
    // 15 frames of emission (0.25 s at 60 per second), each particle lives 0.5 s (30 frames).
    ParticleSystem* system = add(standingConfig(60, 100, 0.5f, 0.25f));
    run.runFrames(15);
    EXPECT_EQ(system->particleCount(), 15);
    // Emission ends with the duration, while the particles already born live on.
    EXPECT_FALSE(system->isActive());
    run.runFrames(15);  // frame 30: the first one born (frame 1) has lived 29 frames
    EXPECT_EQ(system->particleCount(), 15);
    // Frame 31 completes the first particle's 30 frames. From here one dies per frame, in order of
    // birth: 14 are left after frame 31, one after frame 44, none after frame 45.
    run.runFrames(1);
    EXPECT_EQ(system->particleCount(), 14);
    run.runFrames(13);
    EXPECT_EQ(system->particleCount(), 1);
    run.runFrames(1);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_EQ(system->getParent(), scene);  // no auto-remove asked for

    // A reset starts again from nothing.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    run.runFrames(3);
    EXPECT_EQ(system->particleCount(), 3);
    // Stopping ends emission but doesn't clear live particles, so the three stay.
    system->stopSystem();
    run.runFrames(3);
    EXPECT_EQ(system->particleCount(), 3);
}

TEST_F(ParticleSystemTest, AutoRemoveTakesTheFinishedSystemOffItsParent) {
    // The RefPtr keeps the system alive once it has left its parent, so that it can still be asked
    // about its state.
    RefPtr<ParticleSystem> system = add(standingConfig(60, 100, 0.5f, 0.25f));
    system->setAutoRemoveOnFinish(true);
    run.runFrames(44);  // the last particle, born in frame 15, lives to frame 44
    EXPECT_EQ(system->getParent(), scene);
    EXPECT_EQ(system->particleCount(), 1);
    // Frame 45 kills the last particle, and the system leaves its parent within that same frame.
    run.runFrames(1);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(system->isRunning());

    // Held by nobody else, a finished system is destroyed at the end of its frame.
    WeakRef<ParticleSystem> weak(add(standingConfig(60, 5, 0.1f, 0.05f)));
    weak.get()->setAutoRemoveOnFinish(true);
    run.runFrames(30);
    EXPECT_EQ(weak.get(), nullptr);

    // A system that runs forever is never removed.
    ParticleSystem* forever = add(standingConfig(60, 5, 0.1f));
    forever->setAutoRemoveOnFinish(true);
    // Its first particles die after about 6 frames, but emission never ends, so the system never
    // counts as finished.
    run.runFrames(120);
    EXPECT_EQ(forever->getParent(), scene);
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhoParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 afterEmitterMove;  // how far the old particles move on screen
        Vec2 afterParentMove;
    };
    using PT = ParticleSystem::PositionType;
    // The emitter moves 100 to the right and later its parent moves 30. Free particles ignore both
    // moves, Relative ones follow only the parent, and Grouped ones follow both.
    for (Case c :
         {Case{PT::Free, {0, 0}, {0, 0}}, Case{PT::Relative, {0, 0}, {30, 0}}, Case{PT::Grouped, {100, 0}, {30, 0}}}) {
        SCOPED_TRACE(int(c.type));
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleConfig config = standingConfig(60, 100, 100);
        // Scatters the births around the emitter, so the ten quads don't all lie on one spot.
        config.sourcePositionVariance = {40, 40};
        ParticleSystem* system = add(config, parent);
        system->setPositionType(c.type);
        run.runFrames(10);
        // Emission stops before the first snapshot and no particle dies within the test, so the
        // same ten particles are in every snapshot and can be paired by index.
        system->stopSystem();
        run.runFrames(1);
        const std::vector<Vec2> before = quadCentres();
        ASSERT_EQ(before.size(), 10u);

        system->setPosition(600, 400);  // the emitter moves right (y is up; frame y is down)
        run.runFrames(1);
        std::vector<Vec2> after = quadCentres();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(after[i].x - before[i].x, c.afterEmitterMove.x, 1e-3f);
            // The minus turns a scene shift, y up, into a frame shift, y down.
            EXPECT_NEAR(after[i].y - before[i].y, -c.afterEmitterMove.y, 1e-3f);
        }
        parent->setPosition(30, 0);
        run.runFrames(1);
        const std::vector<Vec2> moved = quadCentres();
        // Measured from the snapshot after the emitter's move, not from the first one. A Grouped
        // particle thus shows 30 here and not 130.
        for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(moved[i].x - after[i].x, c.afterParentMove.x, 1e-3f);
        // Takes the system away with its parent; otherwise its quads would be counted in the next
        // case.
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, DrawsEachSystemAsOneRun) {
    ParticleConfig config = standingConfig(60, 200, 100);
    // Speed, direction and spin make the quads differ from one another, yet they must still go out
    // in a single call.
    config.speed = 50;
    config.angleVariance = 180;
    config.startSpin = 0;
    config.finishSpin = 360;
    config.blendSource = 770;
    config.blendDestination = 1;
    ParticleSystem* first = add(config);
    RefPtr<Texture> other = whiteTexture();
    // Built without add(), which would give it the fixture's texture; the second system needs
    // another one to tell the two calls apart.
    ParticleSystem* second = ParticleSystem::createWithConfig(standingConfig(30, 200, 100), other);
    scene->addChild(second);
    run.runFrames(40);
    const auto& calls = run.renderer().lastFrame();
    // The calls come in the order in which the systems joined the scene.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].texture, texture->id());
    EXPECT_EQ(calls[0].blend, BlendMode::Additive);
    // Each particle is one quad of 4 vertices and 6 indices: 40 particles would be 160 vertices
    // and 240 indices.
    EXPECT_EQ(calls[0].vertexCount, 4 * first->particleCount());
    EXPECT_EQ(calls[0].indexCount, 6 * first->particleCount());
    EXPECT_EQ(calls[1].texture, other->id());
    EXPECT_EQ(calls[1].blend, BlendMode::Normal);
    EXPECT_EQ(calls[1].vertexCount, 4 * second->particleCount());

    // Fully transparent or without a texture: nothing.
    first->setOpacity(0);
    // The two systems are silenced for different reasons, one by opacity and the other by its
    // missing texture, so an empty frame proves both.
    second->setTexture(nullptr);
    run.runFrames(1);
    EXPECT_TRUE(run.renderer().lastFrame().empty());
}

TEST_F(ParticleSystemTest, SameSeedReplaysTheSameEffect) {
    ParticleConfig config = standingConfig(60, 100, 1);
    // Without these variances every particle would be alike, and two seeds couldn't give different
    // results.
    config.speed = 80;
    config.speedVariance = 40;
    config.angleVariance = 180;
    config.startSizeVariance = 5;
    auto framesOf = [&](uint64_t seed) {
        ParticleSystem* system = add(config);
        // Set before the first frame, so that even the first particle is drawn from the seeded
        // sequence.
        system->setSeed(seed);
        run.runFrames(20);
        // Copied, because the next run draws new frames and its vertices must be compared with
        // these.
        std::vector<Vertex> v = run.renderer().lastFrameVertices();
        system->removeFromParent();
        return v;
    };
    auto sameVertices = [](const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || !(a[i].color == b[i].color)) return false;
        return true;
    };
    const auto a = framesOf(7), b = framesOf(7), c = framesOf(8);
    // 20 frames at 60 per second give 20 particles, or 80 vertices. The size check also keeps the
    // comparisons from passing on empty frames.
    ASSERT_EQ(a.size(), 80u);
    EXPECT_TRUE(sameVertices(a, b));
    EXPECT_FALSE(sameVertices(a, c));
}

TEST_F(ParticleSystemTest, GravityAndRadiusModesMoveAsDescribed) {
    // Gravity: one particle shot right at 60 units per second, pulled down by 120.
    ParticleConfig config = standingConfig(60, 1, 10);
    config.speed = 60;
    config.angle = 0;
    config.gravity = {0, -120};
    ParticleSystem* shot = add(config);
    run.runFrames(1);
    const Vec2 start = quadCentres().at(0);
    run.runFrames(60);
    const Vec2 end = quadCentres().at(0);
    EXPECT_NEAR(end.x - start.x, 60 + 0.5f * 0, 2.f);           // x: speed × 1 s
    // Motion goes in steps of 1/60 s, so the fall only comes near the formula's 60 units. Adding
    // gravity to the speed before each move, for example, would sum to 61 over 60 frames, which is
    // why the tolerance is 2.
    EXPECT_NEAR(-(end.y - start.y), -0.5f * 120 * 1 * 1, 2.f);  // y: ½ g t² (frame y points down)
    // The Radius part also reads the first quad, which would otherwise still be this particle.
    shot->removeFromParent();

    // Radius: from 0 to 100 units over a one-second life, on the left of the centre at angle 0.
    ParticleConfig radius = standingConfig(60, 1, 1);
    radius.emitterType = ParticleConfig::EmitterType::Radius;
    radius.startRadius = 0;
    radius.endRadius = 100;
    add(radius);
    run.runFrames(1);
    const Vec2 centre = quadCentres().at(0);
    // 30 frames are half of the one-second life, so the radius has grown by half of 100. At angle
    // 0 that lies to the left, hence -50 in x and no change in y.
    run.runFrames(30);
    const Vec2 half = quadCentres().at(0);
    EXPECT_NEAR(half.x - centre.x, -50, 1.f);
    EXPECT_NEAR(half.y - centre.y, 0, 1e-3f);
}

TEST_F(ParticleSystemTest, SizesAndColoursGoFromStartToFinish) {
    ParticleConfig config = standingConfig(60, 1, 1);
    config.startSize = 10;
    config.finishSize = 30;
    config.startColor = {1, 0, 0, 1};
    config.finishColor = {0, 0, 1, 0};
    add(config);
    run.runFrames(1);
    const auto& v0 = run.renderer().lastFrameVertices();
    ASSERT_EQ(v0.size(), 4u);
    // The first two vertices share a horizontal edge, so their distance in x is the particle's
    // width.
    EXPECT_NEAR(v0[1].x - v0[0].x, 10, 1e-3f);
    EXPECT_EQ(v0[0].color, (Color4B{255, 0, 0, 255}));
    // Half a life later each value is halfway: the size between 10 and 30 is 20, and red, blue and
    // alpha are near 128.
    run.runFrames(30);
    const auto& v1 = run.renderer().lastFrameVertices();
    EXPECT_NEAR(v1[1].x - v1[0].x, 20, 0.1f);
    // The colour isn't multiplied by alpha in the vertices: at half red and half alpha that would
    // give about 64 here, not 128.
    EXPECT_NEAR(v1[0].color.r, 128, 2);
    EXPECT_NEAR(v1[0].color.b, 128, 2);
    EXPECT_NEAR(v1[0].color.a, 128, 2);
}

TEST(ParticleBlend, FactorsMapOntoTheDeviceModes) {
    struct Case {
        uint32_t src, dst;
        BlendMode mode;
    };
    // A destination of 1 makes the mode Additive for either source, 770 or 1. The pair 1/772
    // matches no other device mode and ends up as Normal.
    for (Case c :
         {Case{770, 1, BlendMode::Additive}, Case{1, 1, BlendMode::Additive}, Case{770, 771, BlendMode::Normal},
          Case{1, 771, BlendMode::Normal}, Case{774, 0, BlendMode::Multiply}, Case{1, 772, BlendMode::Normal}})
        EXPECT_EQ(ParticleSystem::blendModeFor(c.src, c.dst), c.mode) << c.src << "/" << c.dst;
}

TEST(ParticleCorpus, EveryDescriptionBecomesARunningSystem) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    struct Case {
        const char* file;
        BlendMode blend;
        bool finite;  // has a duration
    };
    const Case cases[] = {
        {"particle2dx/battle.plist", BlendMode::Normal, false},
        {"particle2dx/flame.plist", BlendMode::Additive, false},
        {"particle2dx/star2.plist", BlendMode::Additive, false},
        {"zame/duman-2.plist", BlendMode::Normal, true},  // embedded gzip TIFF; its texture file is missing
        {"zame/ex.plist", BlendMode::Normal, true},       // embedded bare TIFF
        {"zame/fire.plist", BlendMode::Additive, false},  // texture file beside it
        {"zame/frosty-blood.plist", BlendMode::Additive, false},
        {"zame/hyperflash.plist", BlendMode::Additive, true},  // radius mode
    };
    // Counts the descriptions on disk, so that adding one to either folder without a row in the
    // table fails the test.
    size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORPUS_DIR) + "/particle-plist/zame"))
        seen += entry.path().extension() == ".plist";
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(CORPUS_DIR) + "/particle-plist/particle2dx"))
        seen += entry.path().extension() == ".plist";
    EXPECT_EQ(seen, std::size(cases)) << "a corpus file without a case here";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Held by a RefPtr because a finite system takes itself off the scene, and its parent is
        // still read afterwards.
        RefPtr<ParticleSystem> system = ParticleSystem::create(std::string(CORPUS_DIR) + "/particle-plist/" + c.file);
        ASSERT_TRUE(system);
        ASSERT_TRUE(system->getTexture());
        EXPECT_EQ(system->getBlendMode(), c.blend);
        system->setAutoRemoveOnFinish(true);
        system->setPosition(512, 384);
        scene->addChild(system);
        // Six frames are enough to have particles on screen, while even the finite effects haven't
        // ended yet.
        run.runFrames(6);
        EXPECT_GT(system->particleCount(), 0);
        const auto& calls = run.renderer().lastFrame();
        // The scene holds nothing but this system, so its particles must account for the single
        // call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].texture, system->getTexture()->id());
        // By now 306 frames, 5.1 s, have passed. A finite effect must have used up its duration
        // and its last particle's life within that time to pass the next check.
        run.runFrames(300);
        // Finite effects finish and leave; the others keep going.
        EXPECT_EQ(system->getParent() == nullptr, c.finite);
        // Endless effects are still in the scene and would add draw calls to the next case.
        scene->removeAllChildren();
    }
}

// A description as the game keeps it, "particles/<name>.plist", with its
// texture beside it or elsewhere along the search paths.
TEST(ParticleFiles, TexturesAreFoundBesideTheDescriptionThenAlongTheSearchPaths) {
    HeadlessRunner run;
    testsupport::TempDir dir;
    FileUtils& files = FileUtils::getInstance();
    // The destructor also runs when a fatal check returns early, so the changed root and search
    // paths can't leak into other tests.
    struct Restore {  // the process-wide lookup, as it was, however the test ends
        // Must stay the first member: the two below are filled through it, and members are
        // initialised in the order they are declared.
        FileUtils& files;
        std::string root = files.resourceRoot();
        std::vector<std::string> paths = files.searchPaths();
        ~Restore() {
            files.setResourceRoot(root);
            files.setSearchPaths(paths);
        }
    } restore{files};
    // Only the texture name varies, so the three descriptions differ in nothing but where their
    // texture can be found.
    auto description = [](const std::string& texture) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><integer>20</integer>"
               "<key>particleLifespan</key><real>1</real>"
               "<key>startParticleSize</key><real>8</real>"
               "<key>duration</key><real>-1</real>"
               "<key>textureFileName</key><string>" +
               texture + "</string></dict></plist>";
    };
    // The first texture will lie beside its description, the second one folder up at the resource
    // root, and the third nowhere.
    dir.write("res/particles/hint.plist", description("particleTexture.png"));
    dir.write("res/particles/shared.plist", description("common.png"));
    dir.write("res/particles/lost.plist", description("nowhere.png"));
    Image dot;
    dot.width = dot.height = 4;
    // 4 × 4 pixels of 4 bytes are 64 bytes, all 255.
    dot.pixels.assign(64, 255);
    ASSERT_TRUE(savePng(dot, dir.file("res/particles/particleTexture.png")));
    ASSERT_TRUE(savePng(dot, dir.file("res/common.png")));
    files.setResourceRoot(dir.file("res"));
    files.setSearchPaths({""});

    ParticleSystem* hint = ParticleSystem::create("particles/hint.plist");
    ASSERT_TRUE(hint);
    ASSERT_TRUE(hint->getTexture());
    // The cache key is the file's full path, so this shows which file was taken and not just that
    // some texture was loaded.
    EXPECT_EQ(TextureCache::getInstance().getKeyForTexture(hint->getTexture()),
              dir.file("res/particles/particleTexture.png"));
    // Nothing named "common.png" lies in the particles folder, so the lookup has to go on to the
    // copy in the resource root.
    ParticleSystem* shared = ParticleSystem::create("particles/shared.plist");
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->getTexture());

    // No texture anywhere: logged, the system runs and draws nothing.
    RefPtr<ParticleSystem> lost = ParticleSystem::create("particles/lost.plist");
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->getTexture());
    EXPECT_TRUE(run.log().contains("can't load the texture \"nowhere.png\""));
    Scene* scene = Scene::create();
    run.runScene(scene);
    scene->addChild(lost);
    run.runFrames(5);
    // The simulation doesn't depend on the texture: particles are born as usual and only the
    // drawing is left out.
    EXPECT_GT(lost->particleCount(), 0);
    EXPECT_TRUE(run.renderer().lastFrame().empty());
}

TEST(ParticleFiles, MissingOrForeignDescriptionsGiveNull) {
    HeadlessRunner run;
    EXPECT_EQ(ParticleSystem::create("particles/none.plist"), nullptr);
    EXPECT_TRUE(run.log().contains("Can't find particle description: particles/none.plist"));
    // A property list, but a sprite sheet's.
    const std::string sheet = std::string(CORPUS_DIR) + "/spritesheet-plist";
    std::string plist;
    // Takes the first property list the walk meets. The order of a directory walk isn't fixed, so
    // the check below must hold for whichever sheet it is.
    for (const auto& e : std::filesystem::recursive_directory_iterator(sheet))
        if (e.path().extension() == ".plist") {
            plist = e.path().string();
            break;
        }
    // Stops here if no sheet was found, since the refusal below would then say nothing about
    // foreign descriptions.
    ASSERT_FALSE(plist.empty());
    EXPECT_EQ(ParticleSystem::create(plist), nullptr);
    EXPECT_TRUE(run.log().contains("not a particle description"));
}

}  // namespace
