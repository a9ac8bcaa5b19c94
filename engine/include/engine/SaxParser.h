#pragma once
// Event-style XML reading over tinyxml2: the whole text is parsed first, then
// a delegate hears, in document order, every element's start (with its
// attributes in file order), its character data and its end. Malformed XML
// (text or a second element beside the root included) produces no events
// at all: a log line with the parser's message and line, and false.
//
// Character data: entities are decoded, whitespace is kept as written, CDATA
// sections count as text. Text that is only whitespace between elements is
// not reported. Comments, the declaration and DOCTYPE are not reported.
//
//     struct Names : engine::SaxDelegate {
//         void startElement(std::string_view name, const engine::SaxAttributes&) override {...}
//     } names;
//     engine::SaxParser parser;
//     parser.setDelegate(&names);
//     if (!parser.parseFile("maps/L01/anim.xml")) { ... }

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Name-value pairs in file order; views valid during the call only.
class SaxAttributes {
public:
    using Entry = std::pair<std::string_view, std::string_view>;
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    // The value of the first attribute with this name, or nullptr.
    const std::string_view* find(std::string_view name) const;
    void add(std::string_view name, std::string_view value) { entries_.emplace_back(name, value); }

private:
    std::vector<Entry> entries_;
};

class SaxDelegate {
public:
    virtual ~SaxDelegate() = default;
    virtual void startElement(std::string_view name, const SaxAttributes& attributes) = 0;
    virtual void endElement(std::string_view name) = 0;
    virtual void text(std::string_view chars) = 0;
};

class SaxParser {
public:
    void setDelegate(SaxDelegate* delegate) { delegate_ = delegate; }

    // Parses a whole document held in memory.
    bool parse(const char* data, std::size_t length);
    bool parse(std::string_view xml) { return parse(xml.data(), xml.size()); }
    // Reads a resource (through FileUtils' lookup) and parses it.
    bool parseFile(const std::string& name);

private:
    SaxDelegate* delegate_ = nullptr;
};

}  // namespace engine
