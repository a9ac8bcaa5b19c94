/*
 * Simulates one particle emitter as a scene node and draws it as textured quads. A configuration,
 * read from a file or passed in, decides the pool size, the blend mode and the texture. An update
 * first ages, moves and removes the living particles, then emits new ones at the configured rate,
 * and may take the node out of the scene once emission has stopped and nobody is left. The living
 * occupy the first count_ slots of particles_, and emission, removal and drawing all rely on that.
 * The vertex and index buffers are sized together with this pool.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;

// A particle whose time left is below this (seconds) has lived its life:
// float rounding of a frame-by-frame countdown never buys it a frame.
constexpr float kLifeTolerance = 1e-5f;

// OpenGL's numeric blend factors, compared with the numbers a configuration carries.
constexpr uint32_t GL_ZERO = 0, GL_ONE = 1, GL_SRC_COLOR = 0x0300, GL_DST_COLOR = 0x0306;

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

Color4F clampColor(Color4F c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)}; }

// Rounds a 0..1 value to 0..255, then scales it by tint / 255, rounding down: 0.5 becomes 128, and
// with a tint of 128 that gives 64. The clamp matters because step() lets colours drift slightly
// out of range, which would wrap in the byte.
uint8_t channel(float v, unsigned tint) { return uint8_t(unsigned(clamp01(v) * 255.f + 0.5f) * tint / 255u); }

}  // namespace

// Reduces a factor pair to one of three modes. A destination of GL_ONE is additive whatever the
// source is. Both multiply pairs yield source times destination, since the other term is zero;
// other pairs fall back to normal blending.
BlendMode ParticleSystem::blendModeFor(uint32_t src, uint32_t dst) {
    if (dst == GL_ONE) return BlendMode::Additive;
    if ((src == GL_DST_COLOR && dst == GL_ZERO) || (src == GL_ZERO && dst == GL_SRC_COLOR)) return BlendMode::Multiply;
    return BlendMode::Normal;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    return autoreleased(system, system->initWithFile(plistFile));
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    auto* system = new ParticleSystem();
    return autoreleased(system, system->initWithConfig(config, texture));
}

ParticleSystem::ParticleSystem() : random_(RandomSource::seedForNewSource()) {}
ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(plistFile)) {
        logLine("particle", "Can't find particle description: %s", plistFile.c_str());
        return false;
    }
    const std::string path = files.fullPathForFilename(plistFile);
    auto config = loadParticleConfigFile(path);
    if (!config) return false;  // the reader logged why
    // The resolved path goes along because a texture named in the description is looked for in the
    // same directory, and an embedded one is cached under that path.
    return initWithConfig(*config, nullptr, path);
}

// Picks the texture in a fixed order: the one passed in, the embedded image, then the named file.
// A missing texture is logged but is no failure; the system still simulates, and draw() returns
// early.
bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture* texture,
                                    const std::string& descriptionPath) {
    if (!Node::init()) return false;
    // setConfig() drops the image from its own copy, so the texture code below reads the parameter
    // and not config_.
    setConfig(config);
    setPosition(config.sourcePosition);
    source_ = {};
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;

    const std::string name = config.configName.empty() ? config.textureFileName : config.configName;
    if (texture) {
        texture_ = texture;
    } else if (config.textureImage && !config.textureImage->empty()) {
        // Every system made from the same file shares one upload.
        if (descriptionPath.empty()) texture_ = Texture::createWithImage(*config.textureImage, name);
        else
            texture_ =
                TextureCache::getInstance().addImage(*config.textureImage, descriptionPath + "#textureImageData");
        if (!texture_) logLine("particle", "Particle system %s: the embedded texture can't be uploaded", name.c_str());
    } else if (!config.textureFileName.empty()) {
        // Next to the description first, then along the search paths.
        FileUtils& files = FileUtils::getInstance();
        std::string path;
        if (!descriptionPath.empty()) {
            auto beside = FileUtils::joinInside(FileUtils::directoryOf(descriptionPath), config.textureFileName);
            if (beside && files.isFileExist(*beside)) path = *beside;
        }
        // The search paths are tried only when nothing was found beside the description.
        if (path.empty() && files.isFileExist(config.textureFileName))
            path = files.fullPathForFilename(config.textureFileName);
        if (!path.empty()) texture_ = TextureCache::getInstance().addImage(path);
        if (!texture_)
            logLine("particle", "Particle system %s: can't load the texture \"%s\"; it draws nothing", name.c_str(),
                    config.textureFileName.c_str());
    } else {
        logLine("particle", "Particle system %s: no texture; it draws nothing", name.c_str());
    }
    return true;
}

void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    config_.textureImage.reset();  // uploaded once; no need to keep the pixels
    if (config_.emissionRate < 0) config_.emissionRate = 0;
    blend_ = blendModeFor(config.blendSource, config.blendDestination);
    // Clamped before the cast so that a number outside the range can't become an unlisted
    // enumerator: 7 becomes 2, -3 becomes 0.
    positionType_ = PositionType(std::clamp(config.positionType, 0, 2));
    setTotalParticles(config.maxParticles);
}

// Resizes the pool and its draw buffers together, at four vertices and six indices per particle.
// The clamped total is also written back to config_.
void ParticleSystem::setTotalParticles(int total) {
    total = std::clamp(total, 0, ParticleConfig::kMaxParticlesLimit);
    config_.maxParticles = total;
    if (total == totalParticles_ && particles_.size() == size_t(total)) return;
    totalParticles_ = total;
    particles_.resize(size_t(total));
    particles_.shrink_to_fit();
    vertices_.assign(size_t(total) * 4, Vertex{});
    vertices_.shrink_to_fit();
    indices_.resize(size_t(total) * 6);
    indices_.shrink_to_fit();
    // A quad's indices depend only on its slot, so they are written here once and not per frame.
    // Slot 2 has its indices from 12 on and refers to vertices from 8 on.
    for (int i = 0; i < total; ++i) DrawList::writeQuadIndices(indices_.data() + size_t(i) * 6, i * 4);
    // When the pool shrinks, the living beyond its new end are dropped; a larger count_ would
    // index past particles_.
    count_ = std::min(count_, total);
}

// Starts emission over and drops the living at once: with count_ at 0 their slots are simply
// overwritten by later births.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

// Ends emission only. The living stay in the pool, and update() goes on ageing them until they
// die.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Gives the emitter's own origin in the space where particles are to stay put: the world for Free,
// the parent for Relative. Grouped particles move with the node, so draw() ignores their origin.
Vec2 ParticleSystem::currentOrigin() const {
    switch (positionType_) {
        case PositionType::Free: return getNodeToWorldTransform().apply({0, 0});
        case PositionType::Relative: return getNodeToParentTransform().apply({0, 0});
        case PositionType::Grouped: break;
    }
    return {};
}

// Fills a slot with a new particle, mostly as a base value plus a random share of its variance.
// Changes over life are stored as rates per second. Returns false, with the slot not to be
// counted, when the random life comes out too short.
bool ParticleSystem::initParticle(Particle& p) {
    RandomSource& rnd = random_;
    const ParticleConfig& c = config_;
    const float life = c.lifespan + c.lifespanVariance * rnd.symmetric();
    // Written as a negated comparison so that a NaN life is refused too. Passing it also keeps the
    // divisions by life below away from zero.
    if (!(life > kLifeTolerance)) return false;  // a particle without a life is never seen
    p.timeToLive = life;

    p.pos = source_ + Vec2(c.sourcePositionVariance.x * rnd.symmetric(), c.sourcePositionVariance.y * rnd.symmetric());

    auto vary = [&rnd](const Color4F& base, const Color4F& var) {
        return clampColor({base.r + var.r * rnd.symmetric(), base.g + var.g * rnd.symmetric(),
                           base.b + var.b * rnd.symmetric(), base.a + var.a * rnd.symmetric()});
    };
    const Color4F start = vary(c.startColor, c.startColorVariance);
    const Color4F end = vary(c.finishColor, c.finishColorVariance);
    p.color = start;
    // Both ends are already clamped, so the line between them stays in range. Red going from 1 to
    // 0 over 2 seconds gives a rate of -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    const float startSize = std::max(0.f, c.startSize + c.startSizeVariance * rnd.symmetric());
    p.size = startSize;
    if (c.finishSize < 0) {
        p.deltaSize = 0;  // -1: as at the start
    } else {
        const float endSize = std::max(0.f, c.finishSize + c.finishSizeVariance * rnd.symmetric());
        p.deltaSize = (endSize - startSize) / life;
    }

    const float startSpin = c.startSpin + c.startSpinVariance * rnd.symmetric();
    const float endSpin = c.finishSpin + c.finishSpinVariance * rnd.symmetric();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = (c.angle + c.angleVariance * rnd.symmetric()) * kDegToRad;
    if (c.emitterType == ParticleConfig::EmitterType::Gravity) {
        const float speed = c.speed + c.speedVariance * rnd.symmetric();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelVariance * rnd.symmetric();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * rnd.symmetric();
        // Turns the image along its first direction of flight. Taken from dir and not from angle,
        // since a negative speed reverses the flight. Flying straight up gives -90, which draw()
        // negates into a quarter turn counterclockwise. Later changes of dir don't alter it.
        if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        const float startRadius = c.startRadius + c.startRadiusVariance * rnd.symmetric();
        // An end radius of exactly -1 keeps the start radius, so deltaRadius becomes 0.
        const float endRadius = c.endRadius == -1 ? startRadius : c.endRadius + c.endRadiusVariance * rnd.symmetric();
        p.center = p.pos;
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Despite the field's name this holds radians per second, as step() adds it straight to
        // the angle in radians.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * rnd.symmetric()) * kDegToRad;
        // Same formula as in step(), so that the first drawn position lies on the orbit. Angle 0
        // puts the particle at the centre's left, at (-radius, 0) from it.
        p.pos = p.center + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    return true;
}

// Makes up to n births, stopping when the pool is full. The loop counts attempts, so a
// configuration whose lives all come out too short still ends after n rounds.
void ParticleSystem::emit(int n) {
    if (n <= 0) return;
    const Vec2 origin = currentOrigin();
    for (int i = 0; i < n && count_ < totalParticles_; ++i) {
        // The first free slot is filled in place and joins the living only with the ++count_
        // below; a refused particle leaves it free.
        Particle& p = particles_[size_t(count_)];
        if (!initParticle(p)) continue;
        p.origin = origin;
        ++count_;
    }
}

void ParticleSystem::step(Particle& p, float dt) const {
    if (config_.emitterType == ParticleConfig::EmitterType::Gravity) {
        const Vec2 away = p.pos - source_;
        const float len = away.length();
        // A particle exactly on the source has no outward direction. Dividing by its zero length
        // would give NaN and spoil its position for good.
        const Vec2 radial = len > 0 ? away / len : Vec2();
        // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes before position, so this frame's acceleration already counts in this
        // frame's move.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = p.center + Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    // Rounding or a long last frame can overshoot a shrink to zero; draw() skips size 0.
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// Births come after the ageing loop, so a newborn is first drawn with its starting values and
// loses no life in the frame it is born.
void ParticleSystem::update(float dt) {
    // Age and move the living; the dead leave by fast removal.
    for (int i = 0; i < count_;) {
        Particle& p = particles_[size_t(i)];
        p.timeToLive -= dt;
        if (p.timeToLive < kLifeTolerance) {
            // The last living particle fills the gap and i stays put, so it is aged in its turn.
            // With five alive and slot 1 dying, slot 4 is copied to slot 1 and four remain.
            // Drawing order can change this way.
            if (i != count_ - 1) p = particles_[size_t(count_ - 1)];
            --count_;
            continue;
        }
        step(p, dt);
        ++i;
    }

    if (active_) {
        const double rate = config_.emissionRate;
        if (rate > 0 && count_ < totalParticles_) {
            // Time adds up only while there is room, so a full pool builds up no debt of births.
            emitCounter_ += dt;
            const double interval = 1.0 / rate;
            // A microsecond of slack per second of rate, as the scheduler
            // does, so that 30 per second at 60 frames is one every other frame.
            const double due = std::floor(emitCounter_ / interval + 1e-6);
            const int room = totalParticles_ - count_;
            // The minimum is taken as double, before the cast, since a huge due count might not
            // fit an int.
            int n = int(std::min(due, double(room)));
            emit(n);
            // Keeps the unused fraction for the next frame. At a rate of 10 and 0.25 seconds
            // gathered, two are due and 0.05 seconds remain. The slack above can push the rest
            // just below zero, hence the clamp further down.
            emitCounter_ -= n * interval;
            if (n == room) emitCounter_ = std::min(emitCounter_, interval);  // no burst when room returns
            if (emitCounter_ < 0) emitCounter_ = 0;
        }
        elapsed_ += dt;
        // A negative duration never ends by itself. The check follows emission, so the last frame
        // still gives its births.
        if (config_.duration >= 0 && elapsed_ + 1e-6 >= config_.duration) stopSystem();
    }

    if (!active_ && count_ == 0 && autoRemove_ && getParent()) finish();
}

void ParticleSystem::finish() {
    // The parent may hold the last count: keep the node alive to the end
    // of the frame, since it is being updated right now.
    retain();
    // Balances the retain() above, but only later, so the object outlives removeFromParent() and
    // the return through update().
    autorelease();
    unscheduleUpdate();
    removeFromParent(true);
}

void ParticleSystem::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (!texture_ || !texture_->isValid() || count_ == 0) return;
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    const Color3B tint = getDisplayedColor();

    // Free and relative particles remember the emitter's origin at their
    // birth (in world or parent space); bring it into the node's space now.
    AffineTransform back;
    const bool grouped = positionType_ == PositionType::Grouped;
    // Maps a birth origin to where it lies as seen from the emitter now. If an unrotated, unscaled
    // emitter moved from x = 100 to 130, the origin comes out at -30, and the particle stays in
    // place while the node moves on.
    if (positionType_ == PositionType::Free) back = nodeToWorld.inverse();
    else if (positionType_ == PositionType::Relative) back = getNodeToParentTransform().inverse();

    const AffineTransform& m = nodeToWorld;
    Vertex* v = vertices_.data();
    int drawn = 0;
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[size_t(i)];
        // Skipped particles leave no gap: v advances only for drawn quads, so these stay packed at
        // the front of the buffer.
        if (p.size <= 0) continue;
        const Vec2 local = grouped ? p.pos : p.pos + back.apply(p.origin);
        const Vec2 c = m.apply(local);
        const float h = p.size * 0.5f;
        // Half-extent vectors of the particle's own x and y axes, rotated
        // clockwise, through the node's linear part.
        float ux = h, uy = 0, vx = 0, vy = h;
        if (p.rotation != 0) {
            const float r = -p.rotation * kDegToRad;
            const float cs = std::cos(r), sn = std::sin(r);
            ux = h * cs;
            uy = h * sn;
            vx = -h * sn;
            vy = h * cs;
        }
        // Only the linear part applies, as these are directions; the translation is already in c.
        // Node scale, rotation and skew thus reach the quad.
        const Vec2 ex(m.a * ux + m.c * uy, m.b * ux + m.d * uy);
        const Vec2 ey(m.a * vx + m.c * vy, m.b * vx + m.d * vy);
        // The node's opacity scales alpha only; the colour channels take the tint alone.
        const Color4B color{channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                            channel(p.color.a, opacity)};
        // Corners go round the quad from (-x, -y), with the texture's v coordinate at 1 on the -y
        // side.
        v[0] = {c.x - ex.x - ey.x, c.y - ex.y - ey.y, color, 0, 1};
        v[1] = {c.x + ex.x - ey.x, c.y + ex.y - ey.y, color, 1, 1};
        v[2] = {c.x + ex.x + ey.x, c.y + ex.y + ey.y, color, 1, 0};
        v[3] = {c.x - ex.x + ey.x, c.y - ex.y + ey.y, color, 0, 0};
        v += 4;
        ++drawn;
    }
    if (drawn == 0) return;
    // As quads are packed, a prefix of the prepared indices fits: three alive with one of size 0
    // gives 8 vertices and 12 indices.
    list.addTriangles(texture_->id(), blend_, vertices_.data(), drawn * 4, indices_.data(), drawn * 6);
}

}  // namespace engine
