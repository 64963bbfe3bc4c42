// Little-endian field writer of the forge's writers, and the engine's
// bounds-checked reader for the files the forge reads back.
#pragma once

#include "forge.h"
#include "qcommon/bytes.h"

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

// The engine's reader, so that the forge reads its own output as the game does.
using ::ByteReader;

inline void SetError(std::string *error, const std::string &text)
{
    if (error)
        *error = text;
}

}  // namespace forge
