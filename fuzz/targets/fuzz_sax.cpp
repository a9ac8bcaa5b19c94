// The event-style XML reader (animation descriptions go through it). Beyond
// the sanitizers: a document that parses gives balanced events (every end
// names the element that is open, one root), and a refused one gives none.
#include <vector>

#include "FuzzSupport.h"
#include "engine/SaxParser.h"

namespace {

struct Balance : engine::SaxDelegate {
    std::vector<std::string> open;
    int roots = 0;
    size_t events = 0;
    void startElement(std::string_view name, const engine::SaxAttributes& attributes) override {
        ++events;
        if (open.empty()) ++roots;
        open.emplace_back(name);
        for (const auto& [key, value] : attributes) FUZZ_CHECK(attributes.find(key) != nullptr);
    }
    void endElement(std::string_view name) override {
        ++events;
        FUZZ_CHECK(!open.empty() && open.back() == name);
        open.pop_back();
    }
    void text(std::string_view) override {
        ++events;
        FUZZ_CHECK(!open.empty());
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Balance balance;
    engine::SaxParser parser;
    parser.setDelegate(&balance);
    const std::string_view text = fuzz::text(data, size);
    if (parser.parse(text.data(), text.size())) {
        FUZZ_CHECK(balance.open.empty());
        FUZZ_CHECK(balance.roots == 1);
    } else {
        FUZZ_CHECK(balance.events == 0);
    }
    return 0;
}
