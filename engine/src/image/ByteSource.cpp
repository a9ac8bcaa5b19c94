/*
 * Feeds picture data to decoders through one sequential interface, either by copying from a span
 * in memory or by inflating a stream as bytes are asked for. Bytes inflated for a peek are kept
 * and served again by the first reads, so peeking loses nothing. An inflating source that has
 * failed stays failed, and its finish() is what proves that the stream ended at exactly the
 * declared size. Sources refer to the caller's bytes, which must outlive them.
 */
#include "ByteSource.h"

#include <algorithm>
#include <cstring>

namespace engine {

bool MemorySource::read(uint8_t* dst, size_t n) {
    // pos_ never passes the size, so this subtraction can't wrap, whereas pos_ + n could.
    if (n > bytes_.size() - pos_) {
        error_ = "data ends after " + std::to_string(bytes_.size()) + " bytes";
        return false;
    }
    if (n) std::memcpy(dst, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool readRest(ByteSource& source, std::vector<uint8_t>& out) {
    // Whatever was peeked at is part of the rest too.
    constexpr size_t kChunk = size_t(1) << 20;
    out.clear();
    size_t remaining = source.size();
    while (remaining > 0) {
        // Requests start at 1 MiB and then double the buffer: 5 MiB arrives as 1, 1, 2 and 1 MiB.
        const size_t n = std::min(remaining, std::max(kChunk, out.size()));
        const size_t at = out.size();
        out.resize(at + n);
        if (!source.read(out.data() + at, n)) return false;
        remaining -= n;
    }
    return source.finish();
}

InflateSource::InflateSource(std::span<const uint8_t> compressed, int windowBits, size_t declaredSize)
    : declared_(declaredSize) {
    zs_.next_in = const_cast<Bytef*>(compressed.data());
    zs_.avail_in = uInt(std::min<size_t>(compressed.size(), 0xFFFFFFFFu));
    if (inflateInit2(&zs_, windowBits) == Z_OK) {
        ready_ = true;
    } else {
        failed_ = true;
        error_ = "can't start zlib";
    }
}

InflateSource::~InflateSource() {
    if (ready_) inflateEnd(&zs_);
}

size_t InflateSource::inflateInto(uint8_t* dst, size_t n) {
    size_t done = 0;
    while (done < n && !ended_ && !failed_) {
        size_t chunk = std::min<size_t>(n - done, 1u << 30);
        zs_.next_out = dst + done;
        zs_.avail_out = uInt(chunk);
        int rc = inflate(&zs_, Z_NO_FLUSH);
        size_t got = chunk - zs_.avail_out;
        done += got;
        produced_ += got;
        if (rc == Z_STREAM_END) {
            ended_ = true;
        } else if (rc == Z_BUF_ERROR) {
            // Z_BUF_ERROR is fatal only without progress; otherwise the loop just calls zlib
            // again.
            if (got == 0) {
                failed_ = true;
                error_ = zs_.avail_in == 0 ? "compressed data is truncated" : "compressed data is corrupt";
            }
        } else if (rc != Z_OK) {
            failed_ = true;
            error_ = std::string("compressed data is corrupt (") + (zs_.msg ? zs_.msg : "zlib error") + ")";
        }
    }
    return done;
}

std::span<const uint8_t> InflateSource::prefix(size_t n) {
    n = std::min(n, declared_);
    // The head can grow only while none of it has been read and nothing was inflated past it;
    // otherwise the new bytes would not follow the old ones.
    if (head_.size() < n && headPos_ == 0 && produced_ == head_.size()) {
        size_t have = head_.size();
        head_.resize(n);
        head_.resize(have + inflateInto(head_.data() + have, n - have));
    }
    return {head_.data(), std::min(n, head_.size())};
}

bool InflateSource::read(uint8_t* dst, size_t n) {
    if (failed_) return false;
    size_t fromHead = std::min(n, head_.size() - headPos_);
    if (fromHead) {
        std::memcpy(dst, head_.data() + headPos_, fromHead);
        headPos_ += fromHead;
    }
    size_t rest = n - fromHead;
    if (rest == 0) return true;
    // Refused before inflating: with 100 declared and 60 produced, a request for 50 more fails at
    // once.
    if (produced_ + rest > declared_) {
        error_ = "needs more than the declared " + std::to_string(declared_) + " bytes";
        failed_ = true;
        return false;
    }
    if (inflateInto(dst + fromHead, rest) != rest) {
        // Without failed_, zlib reported no error and the stream simply ended early, so the
        // message is made here.
        if (!failed_)
            error_ =
                "inflates to " + std::to_string(produced_) + " bytes, not the declared " + std::to_string(declared_);
        failed_ = true;
        return false;
    }
    return true;
}

bool InflateSource::finish() {
    if (failed_) return false;
    uint8_t scratch[16384];
    // Draining to the stream's end makes zlib verify its trailer; passing the declared size is
    // enough to stop.
    while (!ended_ && !failed_) {
        inflateInto(scratch, sizeof scratch);
        if (produced_ > declared_) break;
    }
    if (failed_) return false;
    if (produced_ != declared_) {
        error_ = "inflates to " + std::string(produced_ > declared_ ? "more than" : std::to_string(produced_)) +
                 " bytes, not the declared " + std::to_string(declared_);
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace engine
