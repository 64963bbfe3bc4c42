// The software renderer's import table for tests and benchmarks: files from
// a name-to-bytes table, errors thrown as RefError, printing collected.
#pragma once

#include "qcommon/cvar.h"
#include "ref_soft/r_local.h"
#include "tools/forge/forge.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace nvtest {

struct RefError {
    int         kind;
    std::string text;
};

struct RefFiles {
    static std::map<std::string, forge::Bytes> &Files()
    {
        static std::map<std::string, forge::Bytes> files;
        return files;
    }
    static std::string &Printed()
    {
        static std::string text;
        return text;
    }
    static int &Loads()
    {
        static int n = 0;
        return n;
    }
    static int LoadFile(const char *path, void **buffer)
    {
        auto it = Files().find(path);
        if (it == Files().end()) {
            // as the game's file system finds it: sprites name their frames "Sprites/..."
            std::string lower(path);
            for (char &c : lower)
                c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
            it = Files().find(lower);
        }
        if (it == Files().end()) {
            *buffer = nullptr;
            return -1;
        }
        Loads()++;
        // A block of exactly the file's length, so reading past it is caught.
        void *copy = std::malloc(it->second.size() ? it->second.size() : 1);
        if (!it->second.empty())
            std::memcpy(copy, it->second.data(), it->second.size());
        *buffer = copy;
        return int(it->second.size());
    }
    static void FreeFile(void *buffer) { std::free(buffer); }
    static void Error(int kind, const char *fmt, ...)
    {
        char    text[2048];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(text, sizeof(text), fmt, ap);
        va_end(ap);
        throw RefError{kind, text};
    }
    static void Printf(int, const char *fmt, ...)
    {
        char    text[2048];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(text, sizeof(text), fmt, ap);
        va_end(ap);
        Printed() += text;
    }
};

// Points `ri` at the test services and brings up the image, model and view
// state with the default gamma.
inline void StartRefData()
{
    RefFiles::Files().clear();
    RefFiles::Printed().clear();
    ri = ref_import_s{};
    ri.VID_Error = RefFiles::Error;
    ri.Com_Error = RefFiles::Error;
    ri.VID_Printf = RefFiles::Printf;
    ri.Cvar_Get = Cvar_Get;
    ri.Cvar_SetValue = Cvar_SetValue;
    ri.FS_LoadFile = RefFiles::LoadFile;
    ri.FS_FreeFile = RefFiles::FreeFile;
    R_SetPixelFormat(true);
    R_InitImages();
    RSW_Mod_Init();
    R_ViewInit();
    R_InitTurb();
    RSW_InitGammaTable();
}

}  // namespace nvtest
