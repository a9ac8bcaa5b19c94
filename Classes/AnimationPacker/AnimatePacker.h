#pragma once
// The loader of the levels' animation descriptions: small XML files that
// name the sprite sheets they draw from and list animations (a name, seconds
// per frame, the frames in playing order, and the flips to apply).
//
//     <animations>
//      <plist>L01_anim.plist</plist>
//      <animation>
//       <name>L01_a1</name> <delay>0.1</delay>
//       <spriteFrame>L01_a1_01.png</spriteFrame> <spriteFrame>L01_a1_02.png</spriteFrame>
//       <flipX>false</flipX> <flipY>false</flipY>
//      </animation>
//     </animations>
//
// Sheets are named relative to the description's own folder; a name that
// climbs out of it, or an absolute one, is refused with a log line (the data
// must not reach files outside the level).
//
//     auto* packer = AnimatePacker::getInstance();
//     packer->loadAnimations("maps/L01/L01_anim.xml");
//     decoration->runAction(engine::RepeatForever::create(packer->getSequence("L01_a1")));
//     packer->freeAnimations("maps/L01/L01_anim.xml");   // when the level goes
//
// Main thread only.

#include <map>
#include <string>
#include <vector>

#include "engine/CompositeActions.h"

class AnimatePacker {
public:
    // What one <animation> element says.
    struct Description {
        std::string name;
        float delay = 0;  // seconds per frame
        std::vector<std::string> frames;
        bool flipX = false;
        bool flipY = false;
    };

    // The process-wide instance, made on first use.
    static AnimatePacker* getInstance();
    // Drops the instance and everything it remembers (the caches keep what
    // was loaded). For the game's state reset.
    static void destroyInstance();

    // Loads every listed sheet into the sprite-frame cache and registers each
    // animation (its frames, its delay per frame, played once) in the
    // animation cache under its name. False, with a log line, when the file
    // can't be read or parsed; nothing is registered then. A sheet that
    // can't be loaded or a frame that is missing is logged and left out.
    bool loadAnimations(const std::string& path);
    // Set the horizontal flip, set the vertical flip, play the animation
    // once; null when no loaded file defined `name` (or its cache entry has
    // gone).
    engine::Sequence* getSequence(const std::string& name) const;
    // Removes the frames of every sheet the file listed, forgets the
    // animations it defined (cache entries and descriptions) and the path.
    void freeAnimations(const std::string& path);

    // ---- read by tests ----
    bool isLoaded(const std::string& path) const { return files_.count(path) != 0; }
    const Description* findDescription(const std::string& name) const;
    // The sheets the file listed, as they were looked up.
    std::vector<std::string> sheetsOf(const std::string& path) const;

private:
    AnimatePacker() = default;

    struct LoadedFile {
        std::vector<std::string> sheets;      // resolved names, in file order
        std::vector<std::string> animations;  // names it defined, in file order
    };
    std::map<std::string, LoadedFile> files_;          // by the path given to loadAnimations
    std::map<std::string, Description> descriptions_;  // by animation name
};
