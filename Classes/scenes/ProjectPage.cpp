/*
 * Keeps one changeable address in a function-local static that starts from the build-time macro,
 * empty without it, and returns to it on reset.
 */
#include "scenes/ProjectPage.h"

#include <utility>

#ifndef ZANDREL_PROJECT_PAGE
#define ZANDREL_PROJECT_PAGE ""
#endif

namespace ProjectPage {

namespace {
std::string& current() {
    static std::string page = ZANDREL_PROJECT_PAGE;
    return page;
}
}  // namespace

const std::string& address() { return current(); }

void setAddress(std::string address) { current() = std::move(address); }

void reset() { current() = ZANDREL_PROJECT_PAGE; }

}  // namespace ProjectPage
