#pragma once
// What the page's browser tests may ask of the running game, only when the
// page was opened for tests (?test: the argument --test-hooks). From the
// page's script:
//
//     JSON.parse(Module.ccall('zandrel_test_state', 'string', [], []))
//     // {"layers":["GameScene","GameMapLayer",...],"visible":[1024,576],
//     //  "game":{"level":"L01","resource":"L01","listed":["cup",...],
//     //          "offset":[-120,0],"zoom":1,"background":[1536,1152],"paused":false,"finished":false},
//      "storage":{"saving":false,"saved":3,"failed":0}}
//
//     JSON.parse(Module.ccall('zandrel_test_find', 'string', ['string'], ['ui01_btn_play.png']))
//     // [[512,272.25,231,66.75], ...]
//
// "layers" names the classes of the running scene and its children (the
// screen that shows, its covers), "game" is there while a game scene runs:
// the IDs still to find and where its map lies (design units, y up: a point
// p of the background shows at p * zoom + offset); "storage" counts the
// copies of the writable folder out to the browser's storage. zandrel_test_find gives
// where the sprites that show a sprite-sheet frame or a picture file of that
// name are on the screen: centre x, centre y, width, height in design units
// (y up), for each one visible with its centre on the screen, top row first.
// Without the argument the answers are "{}" and "[]".

namespace WebTestHooks {

void enable();

}  // namespace WebTestHooks
