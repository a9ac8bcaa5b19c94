#pragma once
// A particle emitter node made from a particle designer's description
// (ParticleConfig.h): particles are born at the emitter's source, live for
// their lifespan while they move, grow, spin and change colour, and are drawn
// as quads of one texture in one run of the draw list.
//
//     auto* sparks = engine::ParticleSystem::create("particles/tap_correct.plist");
//     if (sparks) {
//         sparks->setAutoRemoveOnFinish(true);   // gone once it has finished
//         sparks->setPosition(where);
//         background->addChild(sparks, 100);
//     }
//
// Behaviour:
// - The system emits while it is active and on the stage (it updates once
//   per frame from onEnter to onExit). Each frame it first ages and moves
//   the living particles (those whose time runs out die), then emits
//   `emissionRate * dt` new particles (fractions carry over to the next
//   frame) while fewer than `totalParticles` are alive. A new particle is
//   drawn in its start state in the frame it is born.
// - Duration: the system stops emitting after `duration` seconds of
//   emission (negative, as -1 in the files, means never). Particles that
//   are alive live on. With auto-remove on, the system removes itself from
//   its parent (with cleanup) in the first update in which it is no longer
//   active and no particle is alive.
// - Gravity mode: a particle starts with speed `speed` in direction `angle`
//   (degrees, counter-clockwise from +x) and accelerates by gravity, by a
//   radial acceleration (away from its emission point; negative pulls back)
//   and a tangential one (counter-clockwise). Radius mode: a particle circles
//   its emission point, its radius going from the start radius to the end
//   radius over its life while it turns by `rotatePerSecond` degrees per
//   second; angle 0 puts it on the left of the centre, as the editors show it.
// - The y axis points up, as everywhere in the engine (fire rises with a
//   positive gravity y). The files' "yCoordFlipped" flag is not applied: the
//   editors preview with y up.
// - Sizes are in the node's units (design units when unscaled); a finish
//   size of -1 keeps the start size. Spin is clockwise degrees, like node
//   rotation. Colours interpolate linearly from the start to the finish
//   colour (each channel clamped to 0..1 at birth and when drawn), tinted by
//   the node's displayed colour and opacity.
// - Position types: Free: once born, a particle stays where it is on the
//   screen when the emitter (or any of its ancestors) moves. Relative: it
//   stays where it is in the emitter's parent when the emitter moves, and
//   follows the parent. Grouped: it moves with the emitter.
// - Randomness comes from the system's own RandomSource, seeded from
//   RandomSource::seedForNewSource (a fixed value, or the next seed of the
//   run's sequence), so a system replays exactly; setSeed picks another one.
// - Blending: the description's GL blend factors map onto the render
//   device's modes (blendModeFor): destination GL_ONE -> Additive (GL_ONE /
//   GL_ONE included); GL_DST_COLOR / GL_ZERO and GL_ZERO / GL_SRC_COLOR ->
//   Multiply; every other pair -> Normal (GL_SRC_ALPHA /
//   GL_ONE_MINUS_SRC_ALPHA and the premultiplied GL_ONE /
//   GL_ONE_MINUS_SRC_ALPHA included).
// - Texture: the description's embedded picture, else its textureFileName,
//   looked up next to the description, then along the search paths. With no
//   usable texture the system logs it, still runs (so auto-remove works) and
//   draws nothing.
// - Memory: the particles and the vertex buffer are allocated for
//   `totalParticles` when the system is made (or the total changes); a
//   steady frame allocates nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/ParticleConfig.h"
#include "engine/RandomSource.h"
#include "engine/RenderDevice.h"
#include "engine/Texture.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class PositionType : uint8_t { Free = 0, Relative = 1, Grouped = 2 };
    static constexpr float kDurationForever = -1;

    // From a description file found along the search paths; null with a
    // log line when the file is missing or is not a particle description.
    static ParticleSystem* create(const std::string& plistFile);
    // From a description in memory. A null texture uses the description's
    // embedded picture, else its textureFileName along the search paths.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture = nullptr);

    ParticleSystem();
    ~ParticleSystem() override;

    // The set-up steps, for classes that derive from the system.
    virtual bool initWithFile(const std::string& plistFile);
    // `descriptionPath` is the file the description came from ("" for one
    // made in memory): a textureFileName is looked for in its folder first,
    // and its embedded picture is uploaded once per file (TextureCache).
    virtual bool initWithConfig(const ParticleConfig& config, Texture* texture,
                                const std::string& descriptionPath = {});

    // ---- running ----
    // Starts emitting again from the beginning; the living particles vanish.
    void resetSystem();
    // Stops emitting; the living particles live on.
    void stopSystem();
    bool isActive() const { return active_; }
    int particleCount() const { return count_; }
    bool isFull() const { return count_ >= totalParticles_; }
    // Seconds of emission so far (since creation or the last reset).
    float getElapsed() const { return float(elapsed_); }

    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    // Restarts the random sequence.
    void setSeed(uint64_t seed) { random_.seed(seed); }

    // ---- parameters (changes apply to particles born afterwards) ----
    // The whole description. Replacing it also applies its maxParticles
    // (setTotalParticles) and its blend factors; the texture stays.
    const ParticleConfig& getConfig() const { return config_; }
    void setConfig(const ParticleConfig& config);

    // Reallocates the buffers (not for every frame); particles beyond the
    // new total vanish. Clamped to 0..ParticleConfig::kMaxParticlesLimit.
    void setTotalParticles(int total);
    int getTotalParticles() const { return totalParticles_; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond < 0 ? 0 : perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    // Where particles are born, in the node's space, and the spread around it.
    void setSourcePosition(const Vec2& position) { source_ = position; }
    const Vec2& getSourcePosition() const { return source_; }
    void setPosVar(const Vec2& variance) { config_.sourcePositionVariance = variance; }
    const Vec2& getPosVar() const { return config_.sourcePositionVariance; }
    void setLife(float seconds) { config_.lifespan = seconds < 0 ? 0 : seconds; }
    float getLife() const { return config_.lifespan; }

    void setTexture(Texture* texture) { texture_ = texture; }
    Texture* getTexture() const { return texture_.get(); }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    // The render device's mode for a pair of GL blend factors (see above).
    static BlendMode blendModeFor(uint32_t glSource, uint32_t glDestination);

    // ---- node ----
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

private:
    struct Particle {
        Vec2 pos;     // offset from the emitter's origin (node space)
        Vec2 origin;  // the emitter's origin at birth (world or parent space; unused when grouped)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        Vec2 center;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    void emit(int n);
    bool initParticle(Particle& p);
    void step(Particle& p, float dt) const;
    Vec2 currentOrigin() const;
    void finish();

    ParticleConfig config_;
    int totalParticles_ = 0;
    std::vector<Particle> particles_;  // [0, count_) alive
    int count_ = 0;
    std::vector<Vertex> vertices_;  // 4 per particle
    std::vector<int> indices_;      // 6 per particle, built once per total

    RefPtr<Texture> texture_;
    BlendMode blend_ = BlendMode::Normal;
    PositionType positionType_ = PositionType::Free;
    Vec2 source_;
    RandomSource random_;

    bool active_ = true;
    bool autoRemove_ = false;
    double elapsed_ = 0;
    double emitCounter_ = 0;
};

}  // namespace engine
