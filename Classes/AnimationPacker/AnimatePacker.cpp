/*
 * Parses an animation description completely, then turns what it gathered into cached engine
 * animations. The sheets are loaded before the animations are built, because frames are looked up
 * by name in the cache that the sheets fill. files_ records what each path brought in, so that
 * freeAnimations can undo the load, and descriptions_ keeps the flips that getSequence combines
 * with the cached animation. A file that fails to parse leaves the caches and both maps untouched.
 */
#include "AnimationPacker/AnimatePacker.h"

#include <memory>

#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SaxParser.h"
#include "engine/SpriteActions.h"
#include "engine/SpriteFrameCache.h"
#include "utilities/STUtility.h"

using namespace engine;

namespace {

// The function-local static is built on the first call, so it doesn't depend on the initialisation
// order of other files. Returning the owner by reference lets destroyInstance empty the slot and
// getInstance refill it.
std::unique_ptr<AnimatePacker>& instanceSlot() {
    static std::unique_ptr<AnimatePacker> instance;
    return instance;
}

// Collects the file's sheets and animations in document order. Character
// data may arrive in pieces, so each element's text is gathered until it ends.
class DescriptionReader : public SaxDelegate {
public:
    std::vector<std::string> sheets;
    std::vector<AnimatePacker::Description> animations;

    void startElement(std::string_view name, const SaxAttributes&) override {
        text_.clear();
        if (name == "animation") {
            animations.emplace_back();
            inAnimation_ = true;
        }
    }

    void text(std::string_view chars) override { text_.append(chars); }

    void endElement(std::string_view name) override {
        if (name == "plist") {
            sheets.push_back(text_);
        } else if (name == "animation") {
            inAnimation_ = false;
        } else if (inAnimation_) {
            // inAnimation_ is set only after an entry has been appended, so back() has an element
            // here. A repeated name, delay or flip overwrites the earlier one, while each
            // spriteFrame adds to the list.
            AnimatePacker::Description& a = animations.back();
            if (name == "name") a.name = text_;
            else if (name == "delay") a.delay = namespaceST::STUtility::parseFloat(text_);
            else if (name == "spriteFrame") a.frames.push_back(text_);
            else if (name == "flipX") a.flipX = text_ == "true";
            else if (name == "flipY") a.flipY = text_ == "true";
        }
        text_.clear();
    }

private:
    std::string text_;
    bool inAnimation_ = false;
};

}  // namespace

AnimatePacker* AnimatePacker::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new AnimatePacker());
    return slot.get();
}

void AnimatePacker::destroyInstance() { instanceSlot().reset(); }

bool AnimatePacker::loadAnimations(const std::string& path) {
    auto& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) {
        logLine("AnimatePacker", "Can't find the animation file %s", path.c_str());
        return false;
    }
    DescriptionReader reader;
    SaxParser parser;
    parser.setDelegate(&reader);
    if (!parser.parseFile(fullPath)) {
        logLine("AnimatePacker", "Can't parse the animation file %s", path.c_str());
        return false;
    }

    LoadedFile loaded;
    auto& frames = SpriteFrameCache::getInstance();
    const std::string folder = FileUtils::directoryOf(fullPath);
    for (const std::string& sheet : reader.sheets) {
        // Sheets sit beside the description; data can't send us elsewhere.
        std::optional<std::string> resolved;
        // An empty name, an absolute one or one that joinInside can't resolve leaves resolved
        // empty. Only that sheet is skipped; the rest of the file still loads.
        if (!sheet.empty() && sheet.front() != '/') resolved = FileUtils::joinInside(folder, sheet);
        if (!resolved) {
            logLine("AnimatePacker", "Refusing the sheet \"%s\" of %s: it must lie in the file's folder", sheet.c_str(),
                    path.c_str());
            continue;
        }
        frames.addSpriteFramesWithFile(*resolved);  // logs its own failure
        // Recorded whatever the outcome of the load above, and under the resolved name, which is
        // the one freeAnimations passes to the cache for removal.
        loaded.sheets.push_back(*resolved);
    }

    auto& cache = AnimationCache::getInstance();
    for (Description& d : reader.animations) {
        if (d.name.empty()) {
            logLine("AnimatePacker", "An animation without a name in %s is left out", path.c_str());
            continue;
        }
        // Frames missing from the cache are skipped below: three names with one unknown give an
        // animation of two frames, and if none is found an animation without frames is still
        // registered.
        Animation* animation = Animation::create();
        for (const std::string& frameName : d.frames) {
            SpriteFrame* frame = frames.getSpriteFrameByName(frameName);
            if (!frame) {
                logLine("AnimatePacker", "Animation %s: no sprite frame %s", d.name.c_str(), frameName.c_str());
                continue;
            }
            animation->addSpriteFrame(frame);
        }
        animation->setDelayPerUnit(d.delay);
        animation->setLoops(1);
        cache.addAnimation(animation, d.name);
        // The name is copied here, before the next line moves the description away. A later
        // animation of the same name replaces the stored description.
        loaded.animations.push_back(d.name);
        descriptions_[d.name] = std::move(d);
    }
    files_[path] = std::move(loaded);
    return true;
}

Sequence* AnimatePacker::getSequence(const std::string& name) const {
    const Description* d = findDescription(name);
    if (!d) return nullptr;
    Animation* animation = AnimationCache::getInstance().getAnimation(name);
    if (!animation) return nullptr;
    // The flips are set even when they are false, which clears a flip left on the sprite by an
    // earlier sequence before this one plays.
    return Sequence::create({FlipX::create(d->flipX), FlipY::create(d->flipY), Animate::create(animation)});
}

void AnimatePacker::freeAnimations(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) return;
    auto& frames = SpriteFrameCache::getInstance();
    for (const std::string& sheet : it->second.sheets) frames.removeSpriteFramesFromFile(sheet);
    auto& cache = AnimationCache::getInstance();
    for (const std::string& name : it->second.animations) {
        cache.removeAnimation(name);
        descriptions_.erase(name);
    }
    files_.erase(it);
}

// The pointer leads into the map, whose nodes stay put on insertion, so it holds until the name is
// erased or the instance is destroyed.
const AnimatePacker::Description* AnimatePacker::findDescription(const std::string& name) const {
    auto it = descriptions_.find(name);
    return it == descriptions_.end() ? nullptr : &it->second;
}

std::vector<std::string> AnimatePacker::sheetsOf(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() ? std::vector<std::string>{} : it->second.sheets;
}
