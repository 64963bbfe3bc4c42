// The forge command: writes the game's data files from sources.
#include "forge.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: forge <command> [arguments]\n"
    "  forge map <in.map> <out.bsp> [--no-fill] [--no-vis]  compile a map source\n"
    "  forge pak <folder> <out.pak>                         pack every file below a folder\n"
    "  forge list <in.pak>                                  list the files of a pack\n"
    "  forge text <in.txt> <out.txt> [max]                  write a message table (CR LF line ends)\n"
    "  forge sounds <folder>                                write the demo sounds below a folder\n"
    "  forge models <folder>                                write the demo models below a folder\n";

int Usage(const char *why = nullptr)
{
    if (why)
        std::fprintf(stderr, "forge: %s\n", why);
    std::fputs(kUsage, stderr);
    return 2;
}

int Fail(const std::string &text)
{
    std::fprintf(stderr, "forge: %s\n", text.c_str());
    return 1;
}

int Map(const std::vector<std::string> &args)
{
    forge::MapOptions o;
    std::vector<std::string> files;
    for (auto &a : args) {
        if (a == "--no-fill")
            o.fill_outside = false;
        else if (a == "--no-vis")
            o.visibility = false;
        else if (a.rfind("--", 0) == 0)
            return Usage(("unknown option " + a).c_str());
        else
            files.push_back(a);
    }
    if (files.size() != 2)
        return Usage("map needs an input and an output file");
    forge::MapResult r = forge::CompileMapFile(files[0], files[1], o);
    std::fputs(r.Log().c_str(), stderr);
    if (!r.ok)
        return 1;
    const forge::MapStats &s = r.stats;
    std::printf("%s: %d brushes (%d skipped), %d models, %d planes, %d nodes, %d leaves, %d faces, %d areas, "
                "%d area portals, %d clusters%s\n",
                files[1].c_str(), s.brushes, s.skipped_brushes, s.models, s.planes, s.nodes, s.leaves, s.faces,
                s.areas, s.area_portals, s.clusters, s.sealed ? ", sealed" : "");
    return 0;
}

int Pak(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        return Usage("pak needs a folder and an output file");
    forge::PackWriter w;
    std::string       error;
    if (!w.AddFolder(args[0], &error) || !w.Write(args[1], &error))
        return Fail(error);
    std::printf("%s: %zu files\n", args[1].c_str(), w.Entries().size());
    return 0;
}

int List(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return Usage("list needs a pack file");
    std::vector<forge::PackEntry> entries;
    std::string                   error;
    if (!forge::ReadPackFile(args[0], entries, &error))
        return Fail(error);
    for (auto &e : entries)
        std::printf("%10zu  %s\n", e.data.size(), e.name.c_str());
    return 0;
}

int Text(const std::vector<std::string> &args)
{
    if (args.size() != 2 && args.size() != 3)
        return Usage("text needs an input and an output file");
    int max = forge::kGameMessageMax;
    if (args.size() == 3) {
        char *end = nullptr;
        long  v   = std::strtol(args[2].c_str(), &end, 10);
        if (!end || *end || v < 1 || v > 100000)
            return Usage("the entry limit must be a positive number");
        max = int(v);
    }
    forge::Bytes in;
    std::string  error, out;
    if (!forge::ReadFile(args[0], in, &error))
        return Fail(error);
    if (!forge::MessagesFromText(std::string_view(reinterpret_cast<const char *>(in.data()), in.size()), max, out,
                                 &error))
        return Fail(args[0] + ": " + error);
    if (!forge::WriteFile(args[1], out, &error))
        return Fail(error);
    return 0;
}

int Sounds(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return Usage("sounds needs an output folder");
    for (auto &[name, wave] : forge::DemoSounds()) {
        forge::Bytes image;
        std::string  error;
        std::string  path = (std::filesystem::path(args[0]) / name).string();
        if (!forge::WriteWave(wave, image, &error) || !forge::WriteFile(path, image, &error))
            return Fail(path + ": " + error);
    }
    return 0;
}

int Models(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return Usage("models needs an output folder");
    for (auto &[name, model] : forge::DemoModels()) {
        forge::Bytes image;
        std::string  error;
        std::string  path = (std::filesystem::path(args[0]) / name).string();
        if (!forge::WriteFlexModel(model, image, &error) || !forge::WriteFile(path, image, &error))
            return Fail(path + ": " + error);
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    std::string              cmd = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (cmd == "map")
        return Map(args);
    if (cmd == "pak")
        return Pak(args);
    if (cmd == "list")
        return List(args);
    if (cmd == "text")
        return Text(args);
    if (cmd == "sounds")
        return Sounds(args);
    if (cmd == "models")
        return Models(args);
    if (cmd == "-h" || cmd == "--help" || cmd == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return Usage(("unknown command " + cmd).c_str());
}
