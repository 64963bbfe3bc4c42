// Little-endian field writer and bounds-checked reader shared by the writers.
#pragma once

#include "forge.h"

#include <cstring>

namespace forge {

class ByteWriter {
public:
    explicit ByteWriter(Bytes &out) : out_(out) {}

    void U8(uint32_t v) { out_.push_back(uint8_t(v)); }
    void U16(uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void I16(int32_t v) { U16(uint32_t(v) & 0xFFFF); }
    void U32(uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Tag(const char *four) { Raw(four, 4); }
    void Raw(const void *p, size_t n)
    {
        auto *b = static_cast<const uint8_t *>(p);
        out_.insert(out_.end(), b, b + n);
    }
    // A string in a fixed field, zero padded (cut at the field length).
    void Fixed(const std::string &s, size_t field)
    {
        size_t n = s.size() < field ? s.size() : field;
        Raw(s.data(), n);
        Zeros(field - n);
    }
    void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
    void Align(size_t a)
    {
        while (out_.size() % a)
            out_.push_back(0);
    }
    size_t Size() const { return out_.size(); }
    // Overwrites a 32-bit field written earlier.
    void PatchU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; i++)
            out_[at + i] = uint8_t(v >> (8 * i));
    }

private:
    Bytes &out_;
};

// Reads little-endian fields from a byte range; every read is checked and a
// read past the end sets the failure flag and yields zero.
class ByteReader {
public:
    ByteReader(const uint8_t *data, size_t size) : p_(data), size_(size) {}
    explicit ByteReader(const Bytes &b) : p_(b.data()), size_(b.size()) {}

    bool   Ok() const { return ok_; }
    size_t Pos() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Left() const { return pos_ <= size_ ? size_ - pos_ : 0; }
    void   Seek(size_t at)
    {
        if (at > size_)
            ok_ = false;
        else
            pos_ = at;
    }
    void Skip(size_t n) { Seek(pos_ + n); }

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
        uint32_t v = p_[pos_] | p_[pos_ + 1] << 8;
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
    std::string Fixed(size_t field)
    {
        if (!Need(field))
            return {};
        size_t n = 0;
        while (n < field && p_[pos_ + n])
            n++;
        std::string s(reinterpret_cast<const char *>(p_ + pos_), n);
        pos_ += field;
        return s;
    }
    bool Tag(const char *four)
    {
        if (!Need(4))
            return false;
        bool same = std::memcmp(p_ + pos_, four, 4) == 0;
        pos_ += 4;
        return same;
    }

private:
    bool Need(size_t n)
    {
        if (!ok_ || pos_ > size_ || size_ - pos_ < n) {
            ok_ = false;
            return false;
        }
        return true;
    }

    const uint8_t *p_;
    size_t         size_;
    size_t         pos_ = 0;
    bool           ok_  = true;
};

inline void SetError(std::string *error, const std::string &text)
{
    if (error)
        *error = text;
}

}  // namespace forge
