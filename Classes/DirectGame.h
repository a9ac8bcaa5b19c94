#pragma once
// A tester's way straight into a game (--level N --mode M): the loading work
// without the loading screen and its waits (the shared sprite sheets, the
// level catalogue, its configuration and the interface strings), then the
// game scene of level N (1 = the catalogue's first) in mode M, whatever the
// stored progress. Runs inside the launch, once the search paths are set.
//
//     DirectGame::Start start = DirectGame::start(3, SearchMode::Word);
//     if (!start.scene) fprintf(stderr, "zandrel: %s\n", start.why.c_str());

#include <string>

#include "scenes/GameScene.h"

namespace engine {
class Scene;
}

namespace DirectGame {

// "picture", "silhouette" and "word", the names the game's events use.
bool parseMode(const std::string& text, SearchMode& mode);
const char* modeName(SearchMode mode);

enum class Outcome {
    Started,
    LevelOutOfRange,  // past the catalogue's end or its playable levels
    CantLoad,         // a table can't be read (its log line is written)
    CantBuild,        // the game scene can't be built (logged)
};

struct Start {
    engine::Scene* scene = nullptr;  // the game scene (autoreleased) when started
    Outcome outcome = Outcome::CantLoad;
    std::string why;  // one line, for everything but Started
};

// `level` counts from 1.
Start start(int level, SearchMode mode);

}  // namespace DirectGame
