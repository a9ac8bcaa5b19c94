/*
 * Draws the engine's triangles through an SDL renderer and owns the textures they use.
 * createTexture() picks how an image is stored, natively or converted to RGBA, and hands out an id
 * that drawTriangles() looks up. Drawing goes between beginFrame() and endFrame(), and the clip
 * and blend modes last given to SDL are remembered so that unchanged ones aren't set again. With
 * SDL's software renderer, batches are first reordered, and large textured triangles cut up. A
 * finished frame stays in the offscreen surface, or is presented after an optional copy that
 * readPixels() can return.
 */
#include "engine/sdl2/Sdl2RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "Sdl2PixelUpload.h"
#include "engine/Log.h"
#include "engine/sdl2/Sdl2SoftwareQuads.h"

namespace engine {

// The engine's vertex arrays go to SDL_RenderGeometry as they are.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position.x));
static_assert(offsetof(Vertex, y) == offsetof(SDL_Vertex, position.y));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord.x));
static_assert(offsetof(Vertex, v) == offsetof(SDL_Vertex, tex_coord.y));
static_assert(sizeof(Color4B) == sizeof(SDL_Color));
static_assert(offsetof(Color4B, r) == offsetof(SDL_Color, r) && offsetof(Color4B, g) == offsetof(SDL_Color, g) &&
              offsetof(Color4B, b) == offsetof(SDL_Color, b) && offsetof(Color4B, a) == offsetof(SDL_Color, a));

namespace {

// Bounds both the log and the set of remembered messages.
constexpr size_t kMaxLoggedMessages = 256;

// SDL 2.26's software renderer overflows in its triangle filler on large
// textured triangles (a full-screen picture drawn at its own size reads
// outside the texture and crashes). Textured triangles wider or taller than
// this are cut into four at their edges' midpoints, as often as needed, before
// they go to that renderer. The mapping of positions, colours and texture
// coordinates is linear over a triangle, so the pieces draw the same picture.
constexpr float kMaxSoftwareTriangleSide = 256.f;
// Each level halves a triangle's sides, so six bring 16384 down to 256. It also bounds the output
// at 4096 pieces for one triangle.
constexpr int kMaxSubdivisionDepth = 6;

// Measures the bounding box, not the edges; exactly 256 is still small enough.
bool needsCutting(const Vertex& a, const Vertex& b, const Vertex& c) {
    const float w = std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x});
    const float h = std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y});
    return w > kMaxSoftwareTriangleSide || h > kMaxSoftwareTriangleSide;
}

Vertex midpoint(const Vertex& p, const Vertex& q) {
    // Averages round half up: 10 and 13 give 12. The sum is taken in unsigned, as two bytes could
    // overflow one.
    auto mix = [](uint8_t m, uint8_t n) { return uint8_t((unsigned(m) + unsigned(n) + 1) / 2); };
    return {
        (p.x + q.x) * 0.5f,
        (p.y + q.y) * 0.5f,
        {mix(p.color.r, q.color.r), mix(p.color.g, q.color.g), mix(p.color.b, q.color.b), mix(p.color.a, q.color.a)},
        (p.u + q.u) * 0.5f,
        (p.v + q.v) * 0.5f};
}

// Appends the pieces as plain vertex triples. A triangle 1000 wide goes to 500 and then 250, so it
// ends as 16 pieces.
void cutTriangle(const Vertex& a, const Vertex& b, const Vertex& c, int depth, std::vector<Vertex>& out) {
    if (depth >= kMaxSubdivisionDepth || !needsCutting(a, b, c)) {
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
        return;
    }
    // The order of the two ends doesn't affect a midpoint, so two cut triangles that share an edge
    // get the same point on it and leave no gap there.
    const Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    // Three corner pieces and the middle one, each wound the same way as the original.
    cutTriangle(a, ab, ca, depth + 1, out);
    cutTriangle(ab, b, bc, depth + 1, out);
    cutTriangle(ca, bc, c, depth + 1, out);
    cutTriangle(ab, bc, ca, depth + 1, out);
}

SDL_BlendMode sdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Normal: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

// Keeps both pointers without owning them; a null offscreenTarget means the renderer draws to a
// window.
Sdl2RenderDevice::Sdl2RenderDevice(SDL_Renderer* renderer, SDL_Surface* offscreenTarget)
    : renderer_(renderer), target_(offscreenTarget) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        rendererName_ = info.name ? info.name : "";
        // storesNatively() searches this list. Formats missing from it are converted to RGBA
        // before upload.
        nativeFormats_.assign(info.texture_formats, info.texture_formats + info.num_texture_formats);
        // Some renderers report 0 here, which createTexture() takes as no limit.
        maxTextureWidth_ = info.max_texture_width;
        maxTextureHeight_ = info.max_texture_height;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

// The renderer must still exist at this point, so the owner destroys this device before it.
Sdl2RenderDevice::~Sdl2RenderDevice() {
    for (auto& [id, texture] : textures_) SDL_DestroyTexture(texture.texture);
    if (white_) SDL_DestroyTexture(white_);
}

// Made on first use, and null when SDL can't make it, in which case the next call tries again.
SDL_Texture* Sdl2RenderDevice::whiteTexture() {
    if (white_) return white_;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white_) return nullptr;
    const uint8_t pixel[4] = {255, 255, 255, 255};
    SDL_UpdateTexture(white_, nullptr, pixel, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_NONE);
    // Kept in step with the texture's real mode, so drawTriangles() can tell when it has to change
    // it.
    whiteBlend_ = SDL_BLENDMODE_NONE;
    return white_;
}

bool Sdl2RenderDevice::storesNatively(PixelFormat format) const {
    uint32_t sdl = sdl2::sdlFormatOf(format);
    return sdl != SDL_PIXELFORMAT_UNKNOWN &&
           std::find(nativeFormats_.begin(), nativeFormats_.end(), sdl) != nativeFormats_.end();
}

size_t Sdl2RenderDevice::textureBytes(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? 0 : it->second.bytes;
}

// For problems that would otherwise recur every frame. The whole text is the key, so the same
// failure with another texture id is logged separately.
void Sdl2RenderDevice::logOnce(const std::string& message) {
    if (logged_.size() >= kMaxLoggedMessages || !logged_.insert(message).second) return;
    logLine("sdl2", "%s", message.c_str());
    // The 256th message is logged, followed by this notice; after that the test at the top
    // silences everything.
    if (logged_.size() == kMaxLoggedMessages) logLine("sdl2", "Further drawing problems are not logged");
}

namespace {

// Whether `image` holds the pixels its size and format promise.
bool wellFormed(const Image& image) {
    const int bpp = bytesPerPixel(image.format);
    // The sides are widened before they are multiplied, because two large ones would overflow an
    // int.
    return image.width > 0 && image.height > 0 && bpp > 0 &&
           image.pixels.size() >= size_t(image.width) * size_t(image.height) * size_t(bpp);
}

}  // namespace

// Returns 0 on failure, an id that drawTriangles() takes to mean untextured. Nothing is recorded
// until the upload has worked.
TextureId Sdl2RenderDevice::createTexture(const Image& image) {
    if (!wellFormed(image)) {
        logLine("sdl2", "Can't create a texture from a %dx%d %s image of %zu bytes", image.width, image.height,
                pixelFormatName(image.format), image.pixels.size());
        return 0;
    }
    if ((maxTextureWidth_ > 0 && image.width > maxTextureWidth_) ||
        (maxTextureHeight_ > 0 && image.height > maxTextureHeight_)) {
        logLine("sdl2", "Can't create a %dx%d texture: the renderer takes at most %dx%d", image.width, image.height,
                maxTextureWidth_, maxTextureHeight_);
        return 0;
    }
    Texture texture;
    texture.width = image.width;
    texture.height = image.height;
    texture.format = image.format;
    // The flag is kept only for formats with alpha; on the others it means nothing and mustn't
    // force a conversion.
    texture.premultiplied = image.premultipliedAlpha && sdl2::hasAlpha(image.format);
    // SDL's normal blend multiplies colour by alpha itself, so premultiplied pixels would be
    // darkened twice. They take the conversion path, which divides alpha out, even when the
    // renderer could store their format.
    texture.native = !texture.premultiplied && storesNatively(image.format);
    const uint32_t stored = texture.native ? sdl2::sdlFormatOf(image.format) : uint32_t(SDL_PIXELFORMAT_RGBA32);
    texture.texture = SDL_CreateTexture(renderer_, stored, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture.texture) {
        logLine("sdl2", "Can't create a %dx%d texture: %s", image.width, image.height, SDL_GetError());
        return 0;
    }
    // The mode is set and recorded together; drawTriangles() compares against the record to skip
    // needless calls.
    SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
    texture.blend = SDL_BLENDMODE_BLEND;
    SDL_SetTextureScaleMode(texture.texture, SDL_ScaleModeLinear);
    if (!upload(texture, image)) {
        SDL_DestroyTexture(texture.texture);
        return 0;
    }
    // Counts what is stored, not what was passed in: a 64x64 A8 image converted to RGBA takes
    // 16384 bytes, not 4096.
    texture.bytes = size_t(image.width) * size_t(image.height) * size_t(SDL_BYTESPERPIXEL(stored));

    TextureId id = nextId_++;
    // 0 means no texture, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    residentBytes_ += texture.bytes;
    textures_.emplace(id, texture);
    return id;
}

// Shared by creation and update. How the texture is stored was fixed when it was created, so the
// image must have that same format.
bool Sdl2RenderDevice::upload(Texture& texture, const Image& image) {
    int result;
    if (texture.native) {
        result =
            SDL_UpdateTexture(texture.texture, nullptr, image.pixels.data(), image.width * bytesPerPixel(image.format));
    } else {
        PixelBuffer rgba;
        if (!sdl2::convertToRgba8888(image, rgba)) {
            logLine("sdl2", "Can't convert a %s image for the renderer: %s", pixelFormatName(image.format),
                    SDL_GetError());
            return false;
        }
        result = SDL_UpdateTexture(texture.texture, nullptr, rgba.data(), image.width * 4);
    }
    if (result != 0) {
        logLine("sdl2", "Can't upload the pixels of a %dx%d texture: %s", image.width, image.height, SDL_GetError());
        return false;
    }
    return true;
}

// Replaces all the pixels of an existing texture. Size, format and premultiplied state must match,
// because they decided its storage; a mismatch is refused before anything is written.
bool Sdl2RenderDevice::updateTexture(TextureId id, const Image& image) {
    auto it = textures_.find(id);
    if (it == textures_.end()) {
        logLine("sdl2", "Can't update texture %u: there is no such texture", unsigned(id));
        return false;
    }
    Texture& texture = it->second;
    if (!wellFormed(image) || image.width != texture.width || image.height != texture.height ||
        image.format != texture.format ||
        (image.premultipliedAlpha && sdl2::hasAlpha(image.format)) != texture.premultiplied) {
        logLine("sdl2", "Can't update %dx%d %s texture %u with a %dx%d %s image of %zu bytes", texture.width,
                texture.height, pixelFormatName(texture.format), unsigned(id), image.width, image.height,
                pixelFormatName(image.format), image.pixels.size());
        return false;
    }
    return upload(texture, image);
}

// An unknown id, 0 included, is ignored, so destroying twice does no harm to the byte count.
void Sdl2RenderDevice::destroyTexture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    residentBytes_ -= it->second.bytes;
    textures_.erase(it);
}

// In pixels, asked of SDL each time so that a resized window shows at once; 0 if SDL can't tell.
int Sdl2RenderDevice::frameWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Sdl2RenderDevice::frameHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Sdl2RenderDevice::applyClip(const ClipRect& wanted) {
    // A disabled clip is reduced to the default one, so leftover coordinates in it don't look like
    // a change.
    ClipRect clip = wanted.enabled ? wanted : ClipRect{};
    if (clip == clip_) return;
    clip_ = clip;
    if (clip.enabled) {
        SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer_, &rect);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void Sdl2RenderDevice::beginFrame(Color4B clear) {
    drawCallsThisFrame_ = 0;
    // A clip rectangle would limit the clear too.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Matches the clip just removed from the renderer; otherwise applyClip() could skip setting a
    // rectangle that is no longer in force.
    clip_ = ClipRect{};
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// Draws a batch in one mode and clip. Without indices, each three vertices in a row form a
// triangle. Textured draws take the blend mode from the texture, untextured ones from the
// renderer, hence the separate records of the mode last set.
void Sdl2RenderDevice::drawTriangles(TextureId textureId, BlendMode blend, const ClipRect& clip, const Vertex* vertices,
                                     int vertexCount, const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0 || (indices && indexCount <= 0)) return;
    if (clip.enabled && (clip.w <= 0 || clip.h <= 0)) return;  // nothing of it can show

    const int mode = sdlBlend(blend);
    SDL_Texture* sdlTexture = nullptr;
    if (textureId != 0) {
        auto it = textures_.find(textureId);
        if (it == textures_.end()) {
            logOnce("Can't draw with texture " + std::to_string(textureId) + ": there is no such texture");
            // Only this batch is dropped; the frame goes on.
            return;
        }
        Texture& texture = it->second;
        sdlTexture = texture.texture;
        if (texture.blend != mode) {
            SDL_SetTextureBlendMode(sdlTexture, SDL_BlendMode(mode));
            texture.blend = mode;
        }
    } else if (software_ && blend != BlendMode::Normal) {
        // SDL's software renderer draws untextured rectangles with normal
        // blending whatever the blend mode; a white texel times the vertex
        // colour, in the wanted mode, gives the same picture in every shape.
        sdlTexture = whiteTexture();
        if (sdlTexture && whiteBlend_ != mode) {
            SDL_SetTextureBlendMode(sdlTexture, SDL_BlendMode(mode));
            whiteBlend_ = mode;
        }
    } else if (drawBlend_ != mode) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BlendMode(mode));
        drawBlend_ = mode;
    }
    applyClip(clip);

    if (software_) {
        // See Sdl2SoftwareQuads.h: upright quads in the order SDL copies
        // exactly; only the other, large triangles are cut into pieces.
        const float largest = sdl2::prepareSoftwareQuads(vertices, vertexCount, indices, indexCount, softwareIndices_);
        if (softwareIndices_.empty()) return;
        // From here on the batch uses the rewritten indices. They live in a member, so the buffer
        // is reused and stays valid until the next software draw.
        indices = softwareIndices_.data();
        indexCount = int(softwareIndices_.size());
        // Small batches skip the cutting. drawCut() may also find no triangle to cut and return
        // false, and then the batch goes out whole below.
        if (textureId != 0 && largest > kMaxSoftwareTriangleSide &&
            drawCut(sdlTexture, vertices, vertexCount, indices, indexCount))
            return;
    }

    if (SDL_RenderGeometry(renderer_, sdlTexture, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                           indices ? indexCount : 0) != 0) {
        logOnce(std::string("Can't draw triangles: ") + SDL_GetError());
        return;
    }
    ++drawCallsThisFrame_;
    // A failed call is not counted.
    ++totalDrawCalls_;
}

// Returns false, with nothing drawn, when no triangle needs cutting, and true once it has taken
// the batch over, even if SDL then fails.
bool Sdl2RenderDevice::drawCut(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
    const int count = indices ? indexCount : vertexCount;
    auto corner = [&](int i) -> const Vertex* {
        const int k = indices ? indices[i] : i;
        // An index outside the vertex array gives null, and its triangle is left out instead of
        // being read out of bounds.
        return k >= 0 && k < vertexCount ? &vertices[k] : nullptr;
    };
    bool cut = false;
    // Looks for the first oversized triangle before building anything, so a batch without one
    // costs only this scan.
    for (int i = 0; i + 2 < count && !cut; i += 3) {
        const Vertex *a = corner(i), *b = corner(i + 1), *c = corner(i + 2);
        cut = a && b && c && needsCutting(*a, *b, *c);
    }
    if (!cut) return false;
    softwareScratch_.clear();
    for (int i = 0; i + 2 < count; i += 3) {
        const Vertex *a = corner(i), *b = corner(i + 1), *c = corner(i + 2);
        // Small triangles of the batch go into the list uncut, which keeps the drawing order.
        if (a && b && c) cutTriangle(*a, *b, *c, 0, softwareScratch_);
    }
    // One triangle per call: handed over together, the software renderer
    // pairs neighbouring pieces into rectangles of its own and loses some.
    // Every call counts, so the draw-call figures stay honest.
    for (size_t i = 0; i + 2 < softwareScratch_.size(); i += 3) {
        // A quad made of two 600-pixel triangles becomes 32 pieces, and so 32 calls.
        if (SDL_RenderGeometry(renderer_, texture, reinterpret_cast<const SDL_Vertex*>(&softwareScratch_[i]), 3,
                               nullptr, 0) != 0) {
            logOnce(std::string("Can't draw triangles: ") + SDL_GetError());
            // The remaining pieces are dropped. Returning true below keeps the caller from drawing
            // the batch again over those already done.
            break;
        }
        ++drawCallsThisFrame_;
        ++totalDrawCalls_;
    }
    return true;
}

// Closes the frame's draw count and delivers the picture. SDL queues draw commands, so an
// offscreen frame needs a flush before its surface can be read.
void Sdl2RenderDevice::endFrame() {
    drawCallsLastFrame_ = drawCallsThisFrame_;
    if (target_) {
        SDL_RenderFlush(renderer_);  // the surface now holds the whole frame
        return;
    }
    // The copy has to be taken before presenting, since the back buffer's contents are undefined
    // afterwards.
    if (keepFrameCopy_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        frameCopy_ = Image{};
        frameCopy_.width = w;
        frameCopy_.height = h;
        frameCopy_.pixels.resize(size_t(w) * size_t(h) * 4);
        if (w <= 0 || h <= 0 ||
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frameCopy_.pixels.data(), w * 4) != 0) {
            logOnce(std::string("Can't read the frame back: ") + SDL_GetError());
            // An empty copy makes readPixels() report failure instead of returning an older or
            // half-read frame.
            frameCopy_ = Image{};
        }
    }
    SDL_RenderPresent(renderer_);
}

// For a window, returns the copy endFrame() kept; offscreen, reads the surface as it stands, even
// in the middle of a frame. On failure `out` is left as it was.
bool Sdl2RenderDevice::readPixels(Image& out) {
    if (!target_) {
        if (frameCopy_.empty()) {
            logLine("sdl2", "Can't read the window's frame back: no frame was kept (see setKeepFrameCopy)");
            return false;
        }
        out = frameCopy_;
        return true;
    }
    SDL_RenderFlush(renderer_);
    Image image;
    image.width = target_->w;
    image.height = target_->h;
    image.format = PixelFormat::RGBA8888;
    image.pixels.resize(size_t(image.width) * size_t(image.height) * 4);
    // Some surfaces expose their pixels only while locked, so the lock spans the conversion.
    if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) {
        logLine("sdl2", "Can't read the offscreen frame: %s", SDL_GetError());
        return false;
    }
    // The source uses the surface's own pitch because its rows may be padded; the result is
    // tightly packed.
    int result = SDL_ConvertPixels(image.width, image.height, target_->format->format, target_->pixels, target_->pitch,
                                   SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4);
    // Unlocked before the result is checked, so a failed conversion doesn't leave the surface
    // locked.
    if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
    if (result != 0) {
        logLine("sdl2", "Can't read the offscreen frame: %s", SDL_GetError());
        return false;
    }
    out = std::move(image);
    return true;
}

}  // namespace engine
