// SDL events pushed into the offscreen backend's queue come out of pollInput
// as the engine's input events.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/sdl2/Sdl2Backend.h"

namespace {

using engine::InputEvent;
using engine::Sdl2Backend;
using engine::Vec2;
using Type = InputEvent::Type;

// Each case pushes hand-made SDL events through the static helpers, drains them with poll() and
// compares the whole list it gets back, so an extra event fails a case just as a missing one does.
// SDL's event queue and modifier state are global to the process, while the backend belongs to one
// case; SetUp and TearDown therefore bring the global part back to a known state. The frame is 200
// x 100, with unequal sides so that swapped axes show up in the expected positions.
class InputMapping : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Sdl2Options options;
        options.offscreen = true;
        options.audio = false;
        options.width = 200;
        options.height = 100;
        backend = Sdl2Backend::create(options);
        ASSERT_TRUE(backend);
        poll();  // whatever SDL queued while starting
        SDL_SetModState(KMOD_NONE);
    }
    // Needed as well as the reset in SetUp: a case that stops early at a failed ASSERT while Ctrl
    // is set would otherwise leave it set for whatever runs next in the process.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }

    // Starts from an empty vector each time, so the result holds only what was pushed since the
    // last call. Cases rely on this to check several batches one after another.
    std::vector<InputEvent> poll() {
        std::vector<InputEvent> out;
        backend->pollInput(out);
        return out;
    }

    // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error, so only 1 will do. ASSERT_EQ leaves this helper alone, not the calling
    // test, which runs on.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    static void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // The whole-number field is cut off towards zero, so a fraction of a notch would survive in
    // preciseY only. The cases pass whole notches, which keeps the two fields in agreement.
    static void wheel(float notches, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        e.wheel.y = int(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        push(e);
    }
    // x and y are fractions of the window from 0 to 1, as SDL reports fingers, unlike the pixels
    // the mouse helpers take. The default device only has to differ from SDL_MOUSE_TOUCHID, which
    // marks touches made up from the mouse.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Pushing a key event does not touch SDL's own keyboard state, so pushing a Ctrl key here
    // would not hold Ctrl down; a case that needs a modifier calls SDL_SetModState.
    static void key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        push(e);
    }
    // Only the notification is queued: the window itself is not minimised, hidden or closed.
    static void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        push(e);
    }
    static void plain(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }

    std::unique_ptr<Sdl2Backend> backend;
};

// The checks do not stop the test, and the event is taken by reference, so callers must ASSERT the
// number of events before they index into the list.
void expectTouch(const InputEvent& e, Type type, int id, Vec2 at) {
    EXPECT_EQ(e.type, type);
    EXPECT_EQ(e.touchId, id);
    EXPECT_FLOAT_EQ(e.position.x, at.x);
    EXPECT_FLOAT_EQ(e.position.y, at.y);
}

TEST_F(InputMapping, LeftMouseButtonIsTouchZero) {
    mouseMotion(5, 5);  // no button held: nothing
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouseMotion(15, 25);
    mouseButton(SDL_MOUSEBUTTONDOWN, 15, 25, SDL_BUTTON_RIGHT);  // other buttons: nothing
    mouseButton(SDL_MOUSEBUTTONUP, 16, 26);
    mouseMotion(30, 30);
    auto events = poll();
    ASSERT_EQ(events.size(), 3u);
    expectTouch(events[0], Type::TouchBegan, 0, {10, 20});
    expectTouch(events[1], Type::TouchMoved, 0, {15, 25});
    expectTouch(events[2], Type::TouchEnded, 0, {16, 26});
    EXPECT_TRUE(poll().empty());
}

// SDL can report one tap both as a finger and as a mouse click. Counting both would turn a single
// tap into two touches, so the made-up half is told by its device id and dropped.
TEST_F(InputMapping, MouseEventsMadeUpFromTouchesAreIgnored) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    mouseMotion(15, 25, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONUP, 15, 25, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    wheel(1, 10, 10, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // and touches made up from the mouse
    EXPECT_TRUE(poll().empty());
}

// Fractions are scaled by the 200 x 100 frame: (0.75, 0.5) becomes (150, 50), and 1.0 becomes 100,
// not the last row 99. Ids are handed out by slot: 501 and 502 get first and first + 1, and when
// 501 lifts, 503 gets first while 502 keeps its own.
TEST_F(InputMapping, FingersAreTouchesInFramePixelsWithTheirOwnIds) {
    finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 502, 0.1f, 0.9f);
    finger(SDL_FINGERMOTION, 501, 0.75f, 0.5f);
    finger(SDL_FINGERUP, 501, 0.75f, 0.5f);
    finger(SDL_FINGERDOWN, 503, 0.0f, 0.0f);    // takes the id freed by 501
    finger(SDL_FINGERMOTION, 999, 0.3f, 0.3f);  // never went down: nothing
    finger(SDL_FINGERUP, 502, 0.2f, 1.0f);
    auto events = poll();
    ASSERT_EQ(events.size(), 6u);
    const int first = Sdl2Backend::kFirstFingerId;
    expectTouch(events[0], Type::TouchBegan, first, {100, 25});
    expectTouch(events[1], Type::TouchBegan, first + 1, {20, 90});
    expectTouch(events[2], Type::TouchMoved, first, {150, 50});
    expectTouch(events[3], Type::TouchEnded, first, {150, 50});
    expectTouch(events[4], Type::TouchBegan, first, {0, 0});
    expectTouch(events[5], Type::TouchEnded, first + 1, {40, 100});
    EXPECT_NE(first, 0);  // never the mouse's touch
}

TEST_F(InputMapping, KeysMapToEngineCodes) {
    struct Case {
        SDL_Keycode sym;
        int code;  // -1: not reported
    } cases[] = {
        {SDLK_ESCAPE, engine::KEY_BACK},
        {SDLK_AC_BACK, engine::KEY_BACK},
        {SDLK_RETURN, engine::KEY_ENTER},
        {SDLK_KP_ENTER, engine::KEY_ENTER},
        {SDLK_SPACE, engine::KEY_SPACE},
        {SDLK_BACKSPACE, engine::KEY_BACKSPACE},
        {SDLK_LEFT, engine::KEY_LEFT},
        {SDLK_DOWN, engine::KEY_DOWN},
        {SDLK_F1, engine::KEY_F1},
        {SDLK_F12, engine::KEY_F1 + 11},
        {SDLK_a, 'a'},
        {SDLK_z, 'z'},
        {SDLK_7, '7'},
        {SDLK_LSHIFT, -1},
        {SDLK_CAPSLOCK, -1},
        {SDLK_KP_5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        key(SDL_KEYDOWN, c.sym);
        key(SDL_KEYDOWN, c.sym, 1);  // auto-repeat: not reported
        key(SDL_KEYUP, c.sym);
        auto events = poll();
        if (c.code < 0) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].type, Type::KeyPressed);
        EXPECT_EQ(events[0].keyCode, c.code);
        EXPECT_EQ(events[1].type, Type::KeyReleased);
        EXPECT_EQ(events[1].keyCode, c.code);
    }
    // The checks above use the constant on both sides and would still pass if it were renumbered;
    // this one pins the value itself.
    EXPECT_EQ(engine::KEY_BACK, 6);
}

// Half the distance between the two pinch touches in a run of events that
// starts with the pair's A touch.
float halfSpread(const std::vector<InputEvent>& events, size_t at) {
    // Reads at and at + 1, so callers must have checked the size of the list first.
    EXPECT_EQ(events[at].touchId, Sdl2Backend::kPinchTouchIdA);
    EXPECT_EQ(events[at + 1].touchId, Sdl2Backend::kPinchTouchIdB);
    EXPECT_EQ(events[at].type, events[at + 1].type);
    return events[at].position.distance(events[at + 1].position) / 2;
}

// One notch gives three pairs, began, moved and ended, at indices 0, 2 and 4. The spread grows by
// kWheelPinchStep to the power of the notches: -1 divides by the step, 2 multiplies by it twice.
TEST_F(InputMapping, WheelIsOneWholePinchAroundTheCursor) {
    for (float notches : {1.f, -1.f, 2.f}) {
        SCOPED_TRACE(notches);
        wheel(notches, 60, 40);
        auto events = poll();
        ASSERT_EQ(events.size(), 6u);
        EXPECT_EQ(events[0].type, Type::TouchBegan);
        EXPECT_EQ(events[2].type, Type::TouchMoved);
        EXPECT_EQ(events[4].type, Type::TouchEnded);
        const float before = halfSpread(events, 0), after = halfSpread(events, 2);
        // The touches lift where the move left them, so the end of the pinch adds no further zoom.
        EXPECT_FLOAT_EQ(halfSpread(events, 4), after);
        EXPECT_NEAR(after / before, std::pow(Sdl2Backend::kWheelPinchStep, notches), 1e-4);
        for (const InputEvent& e : events) EXPECT_FLOAT_EQ(e.position.y, 40);
        EXPECT_FLOAT_EQ((events[2].position.x + events[3].position.x) / 2, 60);  // centred on the cursor
    }
    wheel(0, 60, 40);  // a sideways scroll: no pinch
    EXPECT_TRUE(poll().empty());
}

// The fingers and the mouse button are still down when the wheel turns, so the pinch has to find
// its ids while all the others are taken.
TEST_F(InputMapping, PinchTouchesNeverShareIdsWithFingersOrTheMouse) {
    for (int f = 0; f < Sdl2Backend::kMaxFingers + 3; ++f) finger(SDL_FINGERDOWN, 1000 + f, 0.5f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1);
    auto events = poll();
    wheel(1, 10, 10);
    auto pinch = poll();
    // The extra one is the mouse's touch.
    ASSERT_EQ(events.size(), size_t(Sdl2Backend::kMaxFingers) + 1);  // the fingers beyond the limit are dropped
    ASSERT_EQ(pinch.size(), 6u);
    for (const InputEvent& e : events) {
        EXPECT_NE(e.touchId, Sdl2Backend::kPinchTouchIdA);
        EXPECT_NE(e.touchId, Sdl2Backend::kPinchTouchIdB);
    }
}

TEST_F(InputMapping, CtrlDragIsAPinch) {
    // Mouse events carry no modifiers of their own, so Ctrl has to come from SDL's global state,
    // set before the press and left set until the poll.
    SDL_SetModState(KMOD_LCTRL);
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);
    mouseMotion(130, 50);  // right: spread
    mouseMotion(90, 70);   // left and down: close
    mouseButton(SDL_MOUSEBUTTONUP, 90, 70);
    auto events = poll();
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].type, Type::TouchBegan);
    EXPECT_EQ(events[2].type, Type::TouchMoved);
    EXPECT_EQ(events[4].type, Type::TouchMoved);
    EXPECT_EQ(events[6].type, Type::TouchEnded);
    const float start = halfSpread(events, 0);
    EXPECT_GT(halfSpread(events, 2), start);
    EXPECT_LT(halfSpread(events, 4), start);
    // The pointer ends 10 left of and 20 below the press, which narrows the pair, but the two
    // touches must not meet: a spread of zero would leave a zoom ratio with nothing to divide by.
    EXPECT_GT(halfSpread(events, 4), 0);
    EXPECT_FLOAT_EQ(halfSpread(events, 6), halfSpread(events, 4));
    for (const InputEvent& e : events) EXPECT_NE(e.touchId, 0);  // no plain touch

    // Without ctrl the same drag is a plain touch again.
    SDL_SetModState(KMOD_NONE);
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);
    mouseButton(SDL_MOUSEBUTTONUP, 100, 50);
    events = poll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].touchId, 0);
}

// Ten SDL events give seven: the second hide, the late button release, the second show and the
// second quit request add nothing, while the minimise adds a cancel for the held touch. That
// cancel comes before EnterBackground, so the touch is over by the time the game is told to pause.
TEST_F(InputMapping, BackgroundForegroundAndQuit) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_HIDDEN);          // already in the background
    mouseButton(SDL_MOUSEBUTTONUP, 10, 10);  // its touch was cancelled: nothing
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_SHOWN);  // already in the foreground
    plain(SDL_APP_WILLENTERBACKGROUND);
    plain(SDL_APP_DIDENTERFOREGROUND);
    window(SDL_WINDOWEVENT_CLOSE);
    plain(SDL_QUIT);  // the same request: one Quit
    auto events = poll();
    ASSERT_EQ(events.size(), 7u);
    expectTouch(events[0], Type::TouchBegan, 0, {10, 10});
    expectTouch(events[1], Type::TouchCancelled, 0, {10, 10});
    EXPECT_EQ(events[2].type, Type::EnterBackground);
    EXPECT_EQ(events[3].type, Type::EnterForeground);
    EXPECT_EQ(events[4].type, Type::EnterBackground);
    EXPECT_EQ(events[5].type, Type::EnterForeground);
    EXPECT_EQ(events[6].type, Type::Quit);

    // Requests are merged only within one poll; the earlier Quit must not silence this one.
    plain(SDL_QUIT);  // asked again later: another Quit
    events = poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::Quit);
}

}  // namespace
