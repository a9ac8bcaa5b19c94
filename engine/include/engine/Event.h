#pragma once
// What a listener receives besides the touch or key itself: the kind of
// event, and a way to stop it from reaching the listeners after this one.

#include <string>

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Key, Custom };
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // No listener after the current one receives this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node the current listener is bound to (null for fixed priority).
    Node* getCurrentTarget() const { return currentTarget_; }

private:
    friend class EventDispatcher;
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class TouchEvent : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    explicit TouchEvent(Phase phase) : Event(Type::Touch), phase_(phase) {}
    Phase getPhase() const { return phase_; }

private:
    Phase phase_;
};

class KeyEvent : public Event {
public:
    KeyEvent(int keyCode, bool pressed) : Event(Type::Key), keyCode_(keyCode), pressed_(pressed) {}
    int getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

private:
    int keyCode_;
    bool pressed_;
};

class CustomEvent : public Event {
public:
    CustomEvent(std::string name, void* userData) : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

}  // namespace engine
