// The one reader of outside bytes (map lumps, pack directories, saved
// portal states, the forge's packs and sounds): little-endian fields from a
// range that it knows the end of. It trusts nothing in the bytes; a read past
// the end sets the failure flag and yields zero, so callers check Ok() once.
// Message buffers keep their own MSG_ readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

class ByteReader {
public:
    ByteReader(const void *data, size_t size) : p_(static_cast<const uint8_t *>(data)), size_(size) {}
    explicit ByteReader(std::span<const uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

    bool   Ok() const { return ok_; }
    size_t Pos() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Left() const { return size_ - pos_; }
    // A position past the end fails and leaves the position where it was.
    void Seek(size_t at)
    {
        if (at > size_)
            ok_ = false;
        else
            pos_ = at;
    }
    void Skip(size_t n) { Seek(n > Left() ? size_ + 1 : pos_ + n); }

    uint32_t U8()
    {
        if (!Need(1))
            return 0;
        return p_[pos_++];
    }
    uint32_t U16()
    {
        if (!Need(2))
            return 0;
        uint32_t v = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8;
        pos_ += 2;
        return v;
    }
    int32_t  I16() { return int16_t(U16()); }
    uint32_t U32()
    {
        if (!Need(4))
            return 0;
        uint32_t v = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
                     uint32_t(p_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    int32_t I32() { return int32_t(U32()); }
    float   F32()
    {
        uint32_t v = U32();
        float    f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    // The next n bytes as they are; empty (and failed) when fewer are left.
    std::span<const uint8_t> Bytes(size_t n)
    {
        if (!Need(n))
            return {};
        std::span<const uint8_t> s(p_ + pos_, n);
        pos_ += n;
        return s;
    }
    // A string in a fixed field: up to its first zero byte, or the whole
    // field when it has none. The view points into the reader's bytes.
    std::string_view Fixed(size_t field)
    {
        std::span<const uint8_t> f = Bytes(field);
        size_t                   n = 0;
        while (n < f.size() && f[n])
            n++;
        return {reinterpret_cast<const char *>(f.data()), n};
    }
    // A zero-terminated string and its terminator; the view (without the
    // zero) points into the reader's bytes. Failed when no zero comes
    // before the end.
    std::string_view String()
    {
        if (!ok_)
            return {};
        const void *zero = std::memchr(p_ + pos_, 0, Left());
        if (!zero) {
            ok_ = false;
            return {};
        }
        size_t           n = static_cast<const uint8_t *>(zero) - (p_ + pos_);
        std::string_view s(reinterpret_cast<const char *>(p_ + pos_), n);
        pos_ += n + 1;
        return s;
    }
    // True when the next four bytes are the tag; they are consumed either way.
    bool Tag(const char *four)
    {
        std::span<const uint8_t> f = Bytes(4);
        return !f.empty() && std::memcmp(f.data(), four, 4) == 0;
    }

private:
    bool Need(size_t n)
    {
        if (!ok_ || Left() < n) {
            ok_ = false;
            return false;
        }
        return true;
    }

    const uint8_t *p_;
    size_t         size_;
    size_t         pos_ = 0;
    bool           ok_ = true;
};
