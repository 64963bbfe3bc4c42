// The forge command: writes the game's data files from sources.
#include "forge.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs one tool command per call: main picks a handler by the first argument and hands it the
// remaining ones. A handler checks its argument count, then chains calls into the forge library,
// mostly read or generate, convert, encode, write. The library steps report failure through a
// false result and an error string, and the handler stops at the first one. The exit codes are
// shared: 0 for success, 1 for a failed job, 2 for a wrong command line. Files written before a
// failure stay on disk.
const char kUsage[] =
    "usage: forge <command> [arguments]\n"
    "  forge map <in.map> <out.bsp> [--no-fill] [--no-vis]  compile a map source\n"
    "  forge pak <folder> <out.pak>                         pack every file below a folder\n"
    "  forge list <in.pak>                                  list the files of a pack\n"
    "  forge text <in.txt> <out.txt> [max]                  write a message table (CR LF line ends)\n"
    "  forge script <in.ds> <out.os>                        compile a scene script\n"
    "  forge sounds <folder> [<model folder>]               write the demo sounds below a folder, the player's\n"
    "                                                       own ones also in the player model's folder\n"
    "  forge models <folder>                                write the demo models, skins and sprites below a folder\n"
    "  forge m8 <in.png|recipe:NAME[:WxH]> <out.m8> [--mips]   write an 8-bit picture\n"
    "  forge m32 <in.png|recipe:NAME[:WxH]> <out.m32> [--mips] write a 32-bit picture\n"
    "  forge png <in.m8|in.m32> <out.png>                   level 0 of a picture as a PNG\n"
    "  forge font <font.ttf> <pixels> <out>                 a big font: <out>.m32 and <out>.fnt\n"
    "  forge pictures <folder>                              write the demo pictures below a folder\n"
    "  forge film <out.rgb> <out.wav>                       the demo film's raw frames and sound\n"
    "  forge skins <folder>                                 the player page's skins below a folder\n"
    "  recipes: ";

// Completes the last line of kUsage, which ends in "recipes: " without a line break, so the two
// must be printed in this order. Asking the library for the names keeps the help in step with the
// recipes it offers.
std::string RecipeList()
{
    std::string list;
    // The separator goes in front of every name but the first, which gives "a, b, c" with no comma
    // left over at the end.
    for (auto &n : forge::RecipeNames())
        list += (list.empty() ? "" : ", ") + n;
    return list + "\n";
}

// Exit code 2 tells a calling script that the command line was wrong, as opposed to 1 for a job
// that failed. With a null reason only the help text is printed.
int Usage(const char *why = nullptr)
{
    if (why)
        std::fprintf(stderr, "forge: %s\n", why);
    std::fputs(kUsage, stderr);
    std::fputs(RecipeList().c_str(), stderr);
    return 2;
}

// Handlers return this value straight to main, so the message appears once and the exit code is 1.
int Fail(const std::string &text)
{
    std::fprintf(stderr, "forge: %s\n", text.c_str());
    return 1;
}

// Options may stand before, between or after the two file names, because they are sorted out first
// and the count is checked on what remains.
int Map(const std::vector<std::string> &args)
{
    forge::MapOptions        o;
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
    // The log is printed before the result is looked at, so its messages are seen for failed
    // compiles as well as good ones. It goes to stderr, which leaves stdout to the summary line.
    std::fputs(r.Log().c_str(), stderr);
    if (!r.ok)
        return 1;
    const forge::MapStats &s = r.stats;
    std::printf("%s: %d brushes (%d skipped), %d models, %d planes, %d nodes, %d leaves, %d faces, %d areas, "
                "%d area portals, %d clusters%s\n",
                files[1].c_str(), s.brushes, s.skipped_brushes, s.models, s.planes, s.nodes, s.leaves, s.faces, s.areas,
                s.area_portals, s.clusters, s.sealed ? ", sealed" : "");
    return 0;
}

int Pak(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        return Usage("pak needs a folder and an output file");
    forge::PackWriter w;
    std::string       error;
    // The || stops at the first failure, so no pack is written when the folder could not be added,
    // and error belongs to the step that failed.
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
    // Sizes are in bytes, right-aligned in ten columns so that the names line up.
    for (auto &e : entries)
        std::printf("%10zu  %s\n", e.data.size(), e.name.c_str());
    return 0;
}

int Text(const std::vector<std::string> &args)
{
    if (args.size() != 2 && args.size() != 3)
        return Usage("text needs an input and an output file");
    // The library's game message limit applies unless a third argument replaces it.
    int max = forge::kGameMessageMax;
    if (args.size() == 3) {
        char *end = nullptr;
        long  v = std::strtol(args[2].c_str(), &end, 10);
        // *end is not zero when text follows the digits, so "12x" is refused. An argument without
        // digits gives 0 and fails the lower bound; one too large for long is clamped by strtol
        // and fails the upper bound. The range also makes the cast to int lossless.
        if (!end || *end || v < 1 || v > 100000)
            return Usage("the entry limit must be a positive number");
        max = int(v);
    }
    forge::Bytes in;
    std::string  error, out;
    if (!forge::ReadFile(args[0], in, &error))
        return Fail(error);
    // The view only points into the bytes of in, so in must stay alive and unchanged during the
    // call. The file name is put in front of the error here because the converter is given text
    // and no name.
    if (!forge::MessagesFromText(std::string_view(reinterpret_cast<const char *>(in.data()), in.size()), max, out,
                                 &error))
        return Fail(args[0] + ": " + error);
    if (!forge::WriteFile(args[1], out, &error))
        return Fail(error);
    return 0;
}

int Sounds(const std::vector<std::string> &args)
{
    if (args.size() != 1 && args.size() != 2)
        return Usage("sounds needs an output folder");
    // A sound the player plays as its own ("*name") is looked for in the
    // player model's folder first, and only then among the plain sounds.
    const std::string own = "player/male/";
    for (auto &[name, wave] : forge::DemoSounds()) {
        forge::Bytes image;
        std::string  error;
        if (!forge::WriteWave(wave, image, &error))
            return Fail(name + ": " + error);
        // Every sound goes below the first folder under its full relative name, whether or not a
        // model folder was given.
        std::vector<std::string> paths = {(std::filesystem::path(args[0]) / name).string()};
        // With a model folder, a name such as player/male/x.wav is also written as x.wav directly
        // in that folder: substr drops the prefix. The check must come first, since substr is only
        // meaningful on names that start with it.
        if (args.size() == 2 && name.compare(0, own.size(), own) == 0)
            paths.push_back((std::filesystem::path(args[1]) / name.substr(own.size())).string());
        for (const std::string &path : paths)
            if (!forge::WriteFile(path, image, &error))
                return Fail(path + ": " + error);
    }
    return 0;
}

int Film(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        return Usage("film needs a frames file and a sound file");
    forge::Film  film = forge::DemoFilm();
    forge::Bytes wave;
    std::string  error;
    // The steps run from left to right: the frames are written first, then the sound is encoded
    // into wave, and only then is wave written. Swapping the last two would write an empty buffer.
    if (!forge::WriteFile(args[0], film.pixels, &error) || !forge::WriteWave(film.sound, wave, &error) ||
        !forge::WriteFile(args[1], wave, &error))
        return Fail(error);
    return 0;
}

int PageSkins(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return Usage("skins needs an output folder");
    // Each skin is converted to a picture, encoded in memory and then written, so a skin that
    // fails to encode leaves no partial file of its own.
    for (auto &[name, skin] : forge::DemoPageSkins()) {
        forge::Bytes image;
        std::string  error;
        std::string  path = (std::filesystem::path(args[0]) / name).string();
        if (!forge::WritePicture(forge::SkinPicture(skin), image, &error) || !forge::WriteFile(path, image, &error))
            return Fail(path + ": " + error);
    }
    return 0;
}

// Works in three rounds, models, their skins, then sprites, all placed by relative name below the
// same folder. The first error ends the command, and later rounds do not run.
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
    for (auto &[name, skin] : forge::DemoModelSkins()) {
        forge::Bytes image;
        std::string  error;
        std::string  path = (std::filesystem::path(args[0]) / name).string();
        if (!forge::WritePicture(forge::SkinPicture(skin), image, &error) || !forge::WriteFile(path, image, &error))
            return Fail(path + ": " + error);
    }
    std::vector<std::pair<std::string, forge::Bytes>> sprites;
    std::string                                       error;
    // Both generators fill the same list before any of it is written, so a failure in either one
    // means that no sprite file is written.
    if (!forge::DemoObjectFiles(sprites, &error) || !forge::DemoEffectFiles(sprites, &error))
        return Fail(error);
    for (auto &[name, data] : sprites) {
        std::string path = (std::filesystem::path(args[0]) / name).string();
        if (!forge::WriteFile(path, data, &error))
            return Fail(path + ": " + error);
    }
    return 0;
}

// A picture source: a PNG file, or "recipe:NAME" with an optional ":WxH"
// (64 x 64 when not given).
bool LoadSource(const std::string &source, forge::Image &img, std::string &error)
{
    if (source.rfind("recipe:", 0) == 0) {
        // "recipe:" is 7 characters long. For recipe:NAME:128x32 the rest is NAME:128x32, the
        // colon is at index 4, name becomes NAME, and the scan from index 5 sets w to 128 and h to
        // 32.
        std::string recipe = source.substr(7), name = recipe;
        int         w = 64, h = 64;
        size_t      colon = recipe.find(':');
        if (colon != std::string::npos) {
            name = recipe.substr(0, colon);
            // Both numbers must be read: "128" alone gives a count of 1 and is refused instead of
            // being combined with the default height.
            if (std::sscanf(recipe.c_str() + colon + 1, "%dx%d", &w, &h) != 2) {
                error = "recipe size must be WxH: " + source;
                return false;
            }
        }
        return forge::MakeRecipe(name, w, h, img, &error);
    }
    forge::Bytes file;
    if (!forge::ReadFile(source, file, &error))
        return false;
    // The PNG reader sees only bytes, so the source name is added here; an error from ReadFile is
    // passed on as it is.
    if (!forge::ReadPng(file, img, &error)) {
        error = source + ": " + error;
        return false;
    }
    return true;
}

// Serves both m8 and m32. The commands differ only in the conversion chosen by eight_bit;
// arguments, source loading and writing are shared.
int Picture(const std::vector<std::string> &args, bool eight_bit)
{
    bool                     mips = false;
    std::vector<std::string> files;
    for (auto &a : args) {
        if (a == "--mips")
            mips = true;
        else if (a.rfind("--", 0) == 0)
            return Usage(("unknown option " + a).c_str());
        else
            files.push_back(a);
    }
    if (files.size() != 2)
        return Usage("a picture needs a source and an output file");
    forge::Image img;
    std::string  error;
    if (!LoadSource(files[0], img, error))
        return Fail(error);
    forge::PictureFile pic = eight_bit ? forge::MakeM8(img, mips) : forge::MakeM32(img, mips);
    forge::Bytes       out;
    if (!forge::WritePicture(pic, out, &error) || !forge::WriteFile(files[1], out, &error))
        return Fail(files[1] + ": " + error);
    std::printf("%s: %d x %d%s\n", files[1].c_str(), pic.width, pic.height, mips ? ", 4 levels" : "");
    return 0;
}

int Png(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        return Usage("png needs a picture and an output file");
    forge::Bytes       in, out;
    forge::PictureFile pic;
    std::string        error;
    if (!forge::ReadFile(args[0], in, &error))
        return Fail(error);
    // Only the bytes are passed on, not the file name, so the extension plays no part in how the
    // picture is read.
    if (!forge::ReadPicture(in, pic, &error))
        return Fail(args[0] + ": " + error);
    if (!forge::WritePng(forge::PictureImage(pic), out, &error) || !forge::WriteFile(args[1], out, &error))
        return Fail(args[1] + ": " + error);
    return 0;
}

int Font(const std::vector<std::string> &args)
{
    if (args.size() != 3)
        return Usage("font needs a font file, a pixel size and an output name");
    int pixels = std::atoi(args[1].c_str());
    // atoi gives 0 for text that does not start with a number, so the lower bound also turns that
    // away.
    if (pixels < 6 || pixels > 64)
        return Usage("the pixel size must be 6 to 64");
    forge::Image     sheet;
    forge::FontTable table;
    forge::Bytes     out;
    std::string      error;
    if (!forge::MakeBigFont(args[0], pixels, sheet, table, &error))
        return Fail(error);
    // The third argument is a base name: "big" gives big.m32 and big.fnt. Sheet and table come
    // from the same MakeBigFont call and belong together, so they should be replaced as a pair.
    if (!forge::WritePicture(forge::MakeM32(sheet, false), out, &error) ||
        !forge::WriteFile(args[2] + ".m32", out, &error) ||
        !forge::WriteFile(args[2] + ".fnt", forge::WriteFontTable(table), &error))
        return Fail(error);
    return 0;
}

int Pictures(const std::vector<std::string> &args)
{
    if (args.size() != 1)
        return Usage("pictures needs an output folder");
    std::vector<std::pair<std::string, forge::Bytes>> files;
    std::string                                       error;
    // All pictures are made in memory first, so an error while making them leaves the output
    // folder untouched.
    if (!forge::DemoPictures(forge::kDemoFontDir, files, &error))
        return Fail(error);
    for (auto &[name, data] : files) {
        std::string path = (std::filesystem::path(args[0]) / name).string();
        if (!forge::WriteFile(path, data, &error))
            return Fail(path + ": " + error);
    }
    std::printf("%zu pictures\n", files.size());
    return 0;
}

}  // namespace

int Script(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        return Usage("script needs a source and an output file");
    forge::Bytes in, out;
    std::string  error;
    if (!forge::ReadFile(args[0], in, &error))
        return Fail(error);
    // As in Text, the view borrows the bytes of in, which must outlive the call. The output file
    // is opened only after the compile has succeeded, so a script error does not touch an earlier
    // result.
    if (!forge::CompileScript(std::string_view(reinterpret_cast<const char *>(in.data()), in.size()), out, &error))
        return Fail(args[0] + ": " + error);
    if (!forge::WriteFile(args[1], out, &error))
        return Fail(error);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    std::string              cmd = argv[1];
    // Skips the program name and the command, so args[0] in a handler is the first word after the
    // command. With no further words the list is empty, and the count checks catch that.
    std::vector<std::string> args(argv + 2, argv + argc);
    if (cmd == "map")
        return Map(args);
    if (cmd == "pak")
        return Pak(args);
    if (cmd == "list")
        return List(args);
    if (cmd == "text")
        return Text(args);
    if (cmd == "script")
        return Script(args);
    if (cmd == "film")
        return Film(args);
    if (cmd == "skins")
        return PageSkins(args);
    if (cmd == "sounds")
        return Sounds(args);
    if (cmd == "models")
        return Models(args);
    if (cmd == "m8" || cmd == "m32")
        return Picture(args, cmd == "m8");
    if (cmd == "png")
        return Png(args);
    if (cmd == "font")
        return Font(args);
    if (cmd == "pictures")
        return Pictures(args);
    // Help that was asked for goes to stdout with exit code 0, while the same text after a mistake
    // goes to stderr with 2.
    if (cmd == "-h" || cmd == "--help" || cmd == "help") {
        std::fputs(kUsage, stdout);
        std::fputs(RecipeList().c_str(), stdout);
        return 0;
    }
    return Usage(("unknown command " + cmd).c_str());
}
