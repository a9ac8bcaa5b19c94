/*
 * Turns the argument list into an Options value or into one error message. parseOptions walks the
 * arguments once from left to right: an option that takes a value pulls in the next argument
 * through the value helper, numbers go through parseInt, and the first mistake ends the parse with
 * nothing returned. A repeated option overwrites the earlier one, so the last counts. The check
 * for the required folder waits until the whole list has been read.
 */
#include "Options.h"

#include <charconv>

namespace assetgen {

namespace {
// Accepts the text only if all of it is one number: from_chars stops at the first foreign
// character, so 12x fails on r.ptr, while an empty text or an overflow fails on r.ec. Spaces in
// front and a plus sign are refused too.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && out >= lo && out <= hi;
}
}  // namespace

std::string usageText() {
    return "usage: zandrel-assetgen --out DIR [options]\n"
           "Writes every resource the game reads into DIR (both display profiles,\n"
           "twelve languages). The tree is built in a temporary folder beside DIR and\n"
           "renamed into place at the end.\n"
           "\n"
           "  --out DIR            folder to create (must not exist, or be a tree made by this tool)\n"
           "  --levels N           number of levels, 1 to 99 (default 30)\n"
           "  --seed S             seed of the random choices (default 20240601)\n"
           "  --jobs J             worker threads (default: hardware threads)\n"
           "  --profiles LIST      1024, 2048 or 1024,2048 (default both)\n"
           "  --npm-dir DIR        folder holding the npm inputs (default: node_modules beside the sources)\n"
           "  --fonts DIR          folder with DejaVuSerifCondensed-Bold.ttf, Amiri-Bold.ttf, wqy-zenhei.ttc\n"
           "                       (default: the Debian font folders)\n"
           "  --data-dir DIR       the generator's tables (default: data beside the sources)\n"
           "  --no-sound           skip the sounds and music\n"
           "  --help               this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value so that the loop does not read it as an option. The reference a
        // stays bound to the option's own text, and the value is taken as it is, even if it starts
        // with a dash.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            // The loop goes on, so a bad option after --help is still an error.
            o.help = true;
        } else if (a == "--out") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--out needs a folder";
                return std::nullopt;
            }
            o.out = v;
        } else if (a == "--levels") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, 1, 99, n)) {
                error = "--levels must be a whole number from 1 to 99, not '" + v + "'";
                return std::nullopt;
            }
            o.levels = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The lower bound keeps the later cast to an unsigned seed from wrapping.
            if (!parseInt(v, 0, (1LL << 62), n)) {
                error = "--seed must be a non-negative whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint64_t>(n);
        } else if (a == "--jobs") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, 1, 256, n)) {
                error = "--jobs must be a whole number from 1 to 256, not '" + v + "'";
                return std::nullopt;
            }
            o.jobs = static_cast<int>(n);
        } else if (a == "--profiles") {
            if (!value(v)) return std::nullopt;
            // The list replaces the default of both, so both flags start cleared.
            o.want1024 = o.want2048 = false;
            std::size_t start = 0;
            // start may equal the size: "1024," leaves an empty last part, which is refused, as is
            // an empty list. Naming a profile twice does no harm.
            while (start <= v.size()) {
                std::size_t comma = v.find(',', start);
                std::string p = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (p == "1024") o.want1024 = true;
                else if (p == "2048") o.want2048 = true;
                else {
                    error = "--profiles takes 1024 and/or 2048, not '" + p + "'";
                    return std::nullopt;
                }
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (a == "--npm-dir") {
            if (!value(v)) return std::nullopt;
            o.npmDir = v;
        } else if (a == "--fonts") {
            if (!value(v)) return std::nullopt;
            o.fontsDir = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--no-sound") {
            o.sound = false;
        } else {
            error = "unknown option '" + a + "' (try --help)";
            return std::nullopt;
        }
    }
    // --help alone is enough; otherwise a folder must have been named.
    if (!o.help && o.out.empty()) {
        error = "--out DIR is required (try --help)";
        return std::nullopt;
    }
    return o;
}

}  // namespace assetgen
