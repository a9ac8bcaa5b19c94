#pragma once
// A local page as an address for the desktop's opener: "file://" and the
// absolute path, each segment percent-encoded ("/a b/é.html" becomes
// "file:///a%20b/%C3%A9.html"), so that spaces and other bytes of a path
// reach the opener as one plain argument.
//
// Only pages the game ships (the privacy page) are opened this way: the
// address is built from a file that exists, never taken from outside.

#include <string>

namespace host {

// The address of `path` (made absolute against the working folder);
// "" when `path` is empty or is not a regular file.
std::string localPageAddress(const std::string& path);

}  // namespace host
