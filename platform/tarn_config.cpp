// Options and preferences of the porting utility library.
#include "tarn.h"

#include <getopt.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Keeps preferences as pairs of text that are converted to bool, int or float at each read.
// tarn_initialize fills them in order: the default, two profile files, then the command line, with
// a later value replacing an earlier one for the same key. Parser and usage text share one option
// table, and a flag found by the parser is stored as the preference "1" under its long name. The
// table and the pairs are plain shared state without a lock.
const char *game_version = "Nightveil 1.06a Linux Demo\n";

namespace {

char gamename[101];

constexpr int MAX_OPTIONS = 16;

struct option_row_s {
    std::string long_name;
    char        letter;
    std::string help;
};

std::vector<option_row_s> &Options()
{
    // Built on the first call, so an option can be registered even while other files' globals are
    // still being constructed.
    static std::vector<option_row_s> rows = {
        {"help", 'h', "Display this help message"},      {"version", 'v', "Display the game version"},
        {"fullscreen", 'f', "Run the game fullscreen"},  {"windowed", 'w', "Run the game in a window"},
        {"nosound", 's', "Do not access the soundcard"}, {"nocdrom", 'c', "Do not access the CD-ROM"},
    };
    return rows;
}
// Must equal the number of rows Options() starts with: tarn_printusage writes those out by hand
// and loops from this index for the registered ones.
constexpr size_t BUILTIN_OPTIONS = 6;

std::vector<std::pair<std::string, std::string>> prefs;
std::string                                      default_value;
// Tells an empty default from none at all; without one, looking up an unknown key gives null.
bool                                             have_default;

}  // namespace

void tarn_setgamename(const char *name) { snprintf(gamename, sizeof(gamename), "%s", name ? name : ""); }

const char *tarn_getgamename() { return gamename; }

void tarn_registeroption(const char *long_name, char short_letter, const char *help)
{
    auto &rows = Options();
    // Six built-in rows leave room for ten more; a further one is dropped without a message.
    if (rows.size() >= MAX_OPTIONS || !long_name)
        return;
    rows.push_back({long_name, short_letter, help ? help : ""});
}

void tarn_printusage(const char *program, const char *extra)
{
    printf("Nightveil for Linux\n");
    printf("Report problems with the game at the project's issue tracker,\n");
    printf("and include the output of \"nightveil --version\" with the report.\n");
    printf("Game data goes in the base/ folder beside the program, or in $NIGHTVEIL_DATA.\n");
    printf("\n");
    printf("Usage: %s [options]\n", program);
    printf("\t[-h | --help]\t\tDisplay this help message\n");
    printf("\t[-v | --version]\tDisplay the game version\n");
    printf("\t[-f | --fullscreen]\tRun the game fullscreen\n");
    printf("\t[-w | --windowed]\tRun the game in a window\n");
    printf("\t[-s | --nosound]\tDo not access the soundcard\n");
    printf("\t[-c | --nocdrom]\tDo not access the CD-ROM\n");
    auto &rows = Options();
    for (size_t i = BUILTIN_OPTIONS; i < rows.size(); i++)
        printf("\t[-%c | --%s]\t%s\n", rows[i].letter, rows[i].long_name.c_str(), rows[i].help.c_str());
    if (extra)
        printf("%s", extra);
    printf("\n");
    fflush(stdout);
}

void tarn_parseargs(int argc, char **argv, const char *extra)
{
    auto               &rows = Options();
    std::string         letters;
    std::vector<option> longopts;
    for (auto &r : rows) {
        letters += r.letter;
        // The names are borrowed from the rows, so the table must not grow while parsing runs;
        // tarn_insertconfig touches only prefs.
        longopts.push_back({r.long_name.c_str(), no_argument, nullptr, r.letter});
    }
    longopts.push_back({nullptr, 0, nullptr, 0});

    const char *program = argc > 0 && argv[0] ? argv[0] : tarn_getgamename();
    optind = 0;  // full re-initialisation of the parser
    for (;;) {
        // Long names work with one dash or two, so "-nocdrom" equals "--nocdrom". An unknown
        // option comes back as '?', which matches no built-in row.
        int c = getopt_long_only(argc, argv, letters.c_str(), longopts.data(), nullptr);
        if (c == -1)
            return;
        if (c == 'h') {
            tarn_printusage(program, extra);
            exit(0);
        }
        if (c == 'v') {
            printf("%s", game_version);
            printf("Built with glibc-%d.%d\n", 2, 1);
            fflush(stdout);
            exit(0);
        }
        const option_row_s *row = nullptr;
        for (auto &r : rows)
            if (r.letter == c)
                row = &r;
        if (!row) {
            // an unknown option is a failed start, not a success
            tarn_printusage(program, extra);
            exit(1);
        }
        tarn_insertconfig(row->long_name.c_str(), "1");
    }
}

// The pointer belongs to the store: setting the same key again or clearing the preferences can
// invalidate it, so copy what must last.
const char *tarn_getconfig_str(const char *key)
{
    if (key)
        for (auto &p : prefs)
            if (!strcasecmp(p.first.c_str(), key))
                return p.second.c_str();
    return have_default ? default_value.c_str() : nullptr;
}

bool tarn_getconfig_bool(const char *key)
{
    const char *v = tarn_getconfig_str(key);
    if (!v)
        return false;
    // Anything not listed counts as true, so "2" and "maybe" both do; case is ignored.
    static const char *falses[] = {"false", "no", "off", "0", ""};
    for (const char *f : falses)
        if (!strcasecmp(v, f))
            return false;
    return true;
}

int tarn_getconfig_int(const char *key)
{
    const char *v = tarn_getconfig_str(key);
    // Reads leading decimal digits only: "12abc" gives 12, "010" gives 10 and "abc" gives 0.
    return v ? static_cast<int>(strtol(v, nullptr, 10)) : 0;
}

float tarn_getconfig_float(const char *key)
{
    const char *v = tarn_getconfig_str(key);
    return v ? static_cast<float>(strtod(v, nullptr)) : 0.0f;
}

void tarn_insertconfig(const char *key, const char *value)
{
    if (!key || !value)
        return;
    // Keys are compared without case, so "NoSound" replaces the value of "nosound" and no key is
    // held twice.
    for (auto &p : prefs) {
        if (!strcasecmp(p.first.c_str(), key)) {
            p.second = value;
            return;
        }
    }
    prefs.emplace_back(key, value);
}

void tarn_configdefault(const char *value)
{
    have_default = value != nullptr;
    default_value = value ? value : "";
}

// Registered options and the game name stay; only the pairs and the default go.
void tarn_clearconfig()
{
    prefs.clear();
    have_default = false;
    default_value.clear();
}

static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void tarn_readconfigfile(const char *path)
{
    FILE *f = fopen(path, "r");
    if (!f)
        return;
    char line[8192];
    while (fgets(line, sizeof(line), f)) {
        // the part of an overlong line past the limit is dropped, not read
        // as a line of its own
        size_t n = strlen(line);
        // fgets stores at most 8191 characters, so a full buffer with no newline at its end means
        // the line may go on.
        if (n == sizeof(line) - 1 && line[n - 1] != '\n') {
            int c;
            while ((c = fgetc(f)) != EOF && c != '\n') {
            }
        }
        char *p = line;
        while (*p && IsBlank(*p))
            p++;
        // Only the first '=' splits, so "a = b=c" stores "b=c" under "a"; a line without one is
        // skipped.
        char *eq = strchr(p, '=');
        if (!eq)
            continue;
        char *kend = eq;
        while (kend > p && IsBlank(kend[-1]))
            kend--;
        *kend = 0;
        char *v = eq + 1;
        while (*v && IsBlank(*v))
            v++;
        char *vend = v + strlen(v);
        while (vend > v && IsBlank(vend[-1]))
            vend--;
        *vend = 0;
        // A line with an empty key or value is ignored, so "nosound =" in the second file does not
        // undo "nosound = 1" in the first.
        if (*p && *v)
            tarn_insertconfig(p, v);
    }
    fclose(f);
}

void tarn_initconfig()
{
    // Set before the early return, so the default holds even when there is no home folder and no
    // file is read.
    tarn_configdefault("");
    const char *home = tarn_gethomedir();
    if (!home)
        return;
    std::string first = std::string(home) + "/.tarn/userprofile.txt";
    tarn_readconfigfile(first.c_str());
    std::string second = std::string(tarn_getprefpath()) + "/userprofile.txt";
    tarn_readconfigfile(second.c_str());
}

void tarn_initialize(int argc, char **argv, const char *extra_usage)
{
    tarn_releaseroot();
    tarn_initsignals();
    tarn_initpaths(argc > 0 ? argv[0] : "");
    tarn_initconfig();
    // Parsed last so that a flag overrides the profile files: "nosound = 0" in a file becomes "1"
    // when -s is given.
    tarn_parseargs(argc, argv, extra_usage);
}
