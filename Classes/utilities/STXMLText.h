#pragma once
// The text of a value in the settings file, in both directions, so that a
// value reads back exactly as it was written (every byte a string may hold)
// and stays so when other keys are saved.
//
// The file is read without tinyxml2's entity processing and the character
// data decoded here, for two reasons: tinyxml2 keeps text as C strings
// (U+0000 from "&#0;" would cut the value short), and its printer writes a
// carriage return raw, which the next parse turns into a line feed. Other
// keys' text then goes back to the file exactly as it was read.

#include <string>
#include <string_view>

namespace namespaceST {

// Character data as the file holds it -> the value. The five predefined
// entities and decimal or hexadecimal character references (code points up
// to U+10FFFF, U+0000 included) are decoded; an '&' that starts none of them
// ("&#;", "Tom & Jerry") is kept as written, as tinyxml2 does.
std::string decodeXMLText(std::string_view raw);

// The value -> character data that decodes back to it: '&', '<' and '>' as
// entities, carriage return and NUL as character references, and a value
// made only of white space (space, tab, LF, VT, FF) written as references
// too (the parser drops text that is only white space).
std::string encodeXMLText(std::string_view value);

}  // namespace namespaceST
