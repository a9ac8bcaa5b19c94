// Deterministic random numbers: every task of the generator draws from its own
// stream, seeded from the run's seed and the task's name, so the output does
// not depend on how the tasks are spread over threads.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace assetgen {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ULL) {}
    Random(std::uint64_t seed, std::string_view stream) : Random(mix(seed, stream)) {}

    std::uint64_t next() {
        // splitmix64: small, fast and good enough for art.
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform integer in [lo, hi].
    int between(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    std::size_t index(std::size_t n) { return n ? static_cast<std::size_t>(next() % n) : 0; }
    bool chance(double p) { return uniform() < p; }
    double normal(double mean, double sd) {
        double u1 = uniform(), u2 = uniform();
        if (u1 < 1e-12) u1 = 1e-12;
        return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[index(i)]);
    }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[index(v.size())];
    }

    static std::uint64_t mix(std::uint64_t seed, std::string_view stream) {
        std::uint64_t h = 1469598103934665603ULL ^ seed;  // FNV-1a over the name
        for (unsigned char c : stream) {
            h ^= c;
            h *= 1099511628211ULL;
        }
        Random r(h);
        return r.next();
    }

private:
    std::uint64_t state_;
};

}  // namespace assetgen
