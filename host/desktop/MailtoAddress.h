#pragma once
// The e-mail share on the desktop: a mailto: address with no recipient, the
// subject and the body as header fields, percent-encoded, that the desktop's
// opener hands to the player's mail program.

#include <string>
#include <string_view>

namespace host {

// Percent-encodes every byte except the unreserved characters
// (A-Z a-z 0-9 - . _ ~), with upper-case hex digits. UTF-8 text is encoded
// byte by byte: "é" becomes "%C3%A9".
std::string percentEncode(std::string_view text);

// "mailto:?subject=...&body=...". Line breaks of the body are sent as CR LF
// ("%0D%0A"), as mail addresses require; a lone CR or LF counts as one break.
std::string mailtoAddress(std::string_view subject, std::string_view body);

}  // namespace host
