#pragma once
// A sequential reader over picture data that is either in memory or being
// inflated, so that decoders can write pixels straight into their Image.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <zlib.h>

namespace engine {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The size of the whole data as known up front (for inflated data: the
    // declared length, which finish() checks).
    virtual size_t size() const = 0;
    // Up to n bytes from the very start, without consuming them; only valid
    // before the first read.
    virtual std::span<const uint8_t> prefix(size_t n) = 0;
    // Exactly n bytes at the current position, or false with error() set.
    virtual bool read(uint8_t* dst, size_t n) = 0;
    // Consumes the rest and checks that the data is whole and has the size
    // declared; false with error() set otherwise.
    virtual bool finish() = 0;
    const std::string& error() const { return error_; }

protected:
    std::string error_;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t size() const override { return bytes_.size(); }
    std::span<const uint8_t> prefix(size_t n) override { return bytes_.first(std::min(n, bytes_.size())); }
    bool read(uint8_t* dst, size_t n) override;
    bool finish() override { return true; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Reads everything that is left into `out` and finishes; the buffer grows
// with the data, so a declared size that lies costs no memory up front.
bool readRest(ByteSource& source, std::vector<uint8_t>& out);

// Inflates a zlib (windowBits 15) or gzip (windowBits 31) stream on demand.
class InflateSource final : public ByteSource {
public:
    InflateSource(std::span<const uint8_t> compressed, int windowBits, size_t declaredSize);
    ~InflateSource() override;
    InflateSource(const InflateSource&) = delete;
    InflateSource& operator=(const InflateSource&) = delete;

    size_t size() const override { return declared_; }
    std::span<const uint8_t> prefix(size_t n) override;
    bool read(uint8_t* dst, size_t n) override;
    bool finish() override;

private:
    // Inflates into dst; returns the bytes produced (fewer only at the end of
    // the stream or on an error, which sets error_).
    size_t inflateInto(uint8_t* dst, size_t n);

    z_stream zs_{};
    bool ready_ = false;
    bool ended_ = false;
    bool failed_ = false;
    size_t declared_;
    size_t produced_ = 0;        // bytes taken out of zlib so far
    std::vector<uint8_t> head_;  // bytes inflated for prefix(), served first
    size_t headPos_ = 0;
};

}  // namespace engine
