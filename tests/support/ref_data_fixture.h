// The software renderer's data side brought up in memory (support/ref_import.h)
// and frame buffers with guard bands, so a test sees any write outside the
// picture.
#pragma once

#include "support/ref_import.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace nvtest {

// The error a call raises, or "" when it returns.
inline std::string RefErrorOf(const std::function<void()> &call, int *kind = nullptr)
{
    try {
        call();
    } catch (const RefError &e) {
        if (kind)
            *kind = e.kind;
        return e.text;
    }
    return "";
}

// A frame buffer inside a larger block: rows `pitch` apart with spare pixels
// after each, and guard rows above and below, all holding a value the
// drawing never writes (bit 15 set with every other bit, never a result
// of 5-5-5 packing, and checked by value for 5-6-5).
class GuardedBuffer {
public:
    static constexpr uint16_t kGuard = 0xA5C3;
    static constexpr int      kGuardRows = 4, kSpare = 7;

    GuardedBuffer(int width, int height, bool is565, uint16_t background = 0)
        : width_(width), height_(height), pitch_(width + kSpare),
          mem_(size_t(pitch_) * (height + 2 * kGuardRows), kGuard)
    {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                At(x, y) = background;
        R_SetFrameBuffer(&mem_[size_t(pitch_) * kGuardRows], width, height, pitch_, is565);
    }
    uint16_t &At(int x, int y) { return mem_[size_t(pitch_) * (y + kGuardRows) + x]; }
    uint16_t  At(int x, int y) const { return mem_[size_t(pitch_) * (y + kGuardRows) + x]; }
    int       Width() const { return width_; }
    int       Height() const { return height_; }
    // Every guard pixel untouched.
    ::testing::AssertionResult GuardsIntact() const
    {
        for (int y = -kGuardRows; y < height_ + kGuardRows; y++)
            for (int x = 0; x < pitch_; x++) {
                bool inside = y >= 0 && y < height_ && x < width_;
                if (!inside && mem_[size_t(pitch_) * (y + kGuardRows) + x] != kGuard)
                    return ::testing::AssertionFailure() << "write outside the frame at (" << x << ", " << y << ")";
            }
        return ::testing::AssertionSuccess();
    }
    std::vector<uint16_t> Pixels() const
    {
        std::vector<uint16_t> p;
        for (int y = 0; y < height_; y++)
            for (int x = 0; x < width_; x++)
                p.push_back(At(x, y));
        return p;
    }

private:
    int                   width_, height_, pitch_;
    std::vector<uint16_t> mem_;
};

class RefDataTest : public ::testing::Test {
protected:
    void SetUp() override { StartRefData(); }
    void TearDown() override
    {
        RSW_ShutdownFonts();
        RSW_Mod_FreeAll();
        R_ShutdownImages();
    }

    void AddFile(const std::string &name, const forge::Bytes &data) { RefFiles::Files()[name] = data; }
    void AddPicture(const std::string &name, const forge::PictureFile &pic)
    {
        forge::Bytes file;
        std::string  error;
        ASSERT_TRUE(forge::WritePicture(pic, file, &error)) << error;
        AddFile(name, file);
    }
    // The demo set's pictures and fonts, as the forge makes them.
    void AddDemoPictures()
    {
        std::vector<std::pair<std::string, forge::Bytes>> pics;
        std::string                                       error;
        ASSERT_TRUE(forge::DemoPictures(forge::kDemoFontDir, pics, &error)) << error;
        for (auto &[name, data] : pics)
            AddFile(name, data);
    }
    // Start-up pictures loaded as the renderer loads them.
    void StartDrawing()
    {
        AddDemoPictures();
        RSW_Draw_InitLocal();
    }
    std::string Printed() const { return RefFiles::Printed(); }
    void        ClearPrinted() { RefFiles::Printed().clear(); }
};

}  // namespace nvtest
