// A renderer table that draws nothing and records every 2D call with its
// coordinates, so that tests check what the client puts where. Installing
// it keeps the rest of the current table; the destructor puts it back.
#pragma once

#include "client/client.h"
#include "client/ref.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nvtest {

struct drawcall_s {
    std::string kind;  // "char", "pic", "stretch", "fill", "book", "name"
    int         x, y, w, h;
    int         c;  // the character of a "char"
    std::string name;
    uint32_t    colour;
    float       alpha;
    bool        virtual_screen;
};

class DrawRecorder {
public:
    DrawRecorder(int width = 640, int height = 480)
    {
        saved_ = re;
        saved_vid_ = viddef;
        Calls().clear();
        re.Draw_Char = [](int x, int y, int c, uint32_t colour) {
            Calls().push_back({"char", x, y, 8, 8, c, "", colour, 1, false});
        };
        re.Draw_Pic = [](int x, int y, const char *name) {
            Calls().push_back({"pic", x, y, 0, 0, 0, name, 0, 1, false});
        };
        re.Draw_GetPicSize = [](int *w, int *h, const char *) { *w = *h = 32; };
        re.Draw_StretchPic = [](int x, int y, int w, int h, const char *name, float alpha, qboolean v) {
            Calls().push_back({"stretch", x, y, w, h, 0, name, 0, alpha, v != 0});
        };
        re.Draw_Fill = [](int x, int y, int w, int h, int b, int g, int r) {
            Calls().push_back({"fill", x, y, w, h, 0, "", static_cast<uint32_t>(r | g << 8 | b << 16), 1, false});
        };
        re.Draw_BookPic = [](int, int, const char *name, float zoom) {
            Calls().push_back({"book", 0, 0, 0, 0, 0, name, 0, zoom, true});
        };
        // a name's point goes into x, y and w (z), rounded
        re.Draw_Name = [](const vec3_t at, const char *text, uint32_t colour) {
            Calls().push_back({"name", static_cast<int>(std::lround(at[0])), static_cast<int>(std::lround(at[1])),
                               static_cast<int>(std::lround(at[2])), 0, 0, text, colour, 1, false});
        };
        viddef.width = width;
        viddef.height = height;
    }
    ~DrawRecorder()
    {
        re = saved_;
        viddef = saved_vid_;
    }
    DrawRecorder(const DrawRecorder &) = delete;
    DrawRecorder &operator=(const DrawRecorder &) = delete;

    static std::vector<drawcall_s> &Calls()
    {
        static std::vector<drawcall_s> calls;
        return calls;
    }
    void Clear() { Calls().clear(); }

    std::vector<drawcall_s> Of(const std::string &kind) const
    {
        std::vector<drawcall_s> out;
        for (const drawcall_s &d : Calls())
            if (d.kind == kind)
                out.push_back(d);
        return out;
    }

    // The characters drawn on each pixel row, keyed by y; each string starts
    // at the x of its first character and holds spaces for gaps of 8 pixels.
    struct textrun_s {
        int         x;
        std::string text;
        uint32_t    colour;
    };
    std::map<int, std::vector<textrun_s>> Texts() const
    {
        std::map<int, std::vector<textrun_s>> rows;
        for (const drawcall_s &d : Calls()) {
            if (d.kind != "char")
                continue;
            auto &runs = rows[d.y];
            if (!runs.empty() && runs.back().x + 8 * static_cast<int>(runs.back().text.size()) == d.x)
                runs.back().text += static_cast<char>(d.c);
            else
                runs.push_back({d.x, std::string(1, static_cast<char>(d.c)), d.colour});
        }
        return rows;
    }

    // All the text drawn at row y, runs joined by "|".
    std::string TextAt(int y) const
    {
        std::string out;
        auto        rows = Texts();
        auto        it = rows.find(y);
        if (it == rows.end())
            return out;
        for (const textrun_s &r : it->second)
            out += (out.empty() ? "" : "|") + r.text;
        return out;
    }

private:
    ref_export_s saved_;
    clviddef_s   saved_vid_;
};

}  // namespace nvtest
