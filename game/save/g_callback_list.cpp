// The callback registry: every function a callback slot may hold, listed by
// name as the program starts (G_CB where a slot is filled, and the files'
// own lists), numbered in name order on first use. Saved games name a
// function by its number, which is the same in every run of one build.
#include "g_callback_list.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct CallbackRegistry {
    std::vector<std::pair<std::string, void (*)()>> list;  // sorted once, on first use
    bool                                            sorted = false;

    void Sort()
    {
        if (sorted)
            return;
        // Stable: two functions of one name in different files keep the
        // order they were listed in, which is the same in every run.
        std::stable_sort(list.begin(), list.end(), [](auto &a, auto &b) { return a.first < b.first; });
        sorted = true;
    }
};

CallbackRegistry &Callbacks()
{
    static CallbackRegistry r;
    return r;
}

}  // namespace

G_CallbackList::G_CallbackList(const char *file, std::span<const callbackname_s> list)
{
    CallbackRegistry &r = Callbacks();
    for (const callbackname_s &c : list)
        r.list.emplace_back(std::string(file) + "." + c.name, c.fn);
    r.sorted = false;
}

bool G_ListCallback(const char *name, void (*fn)())
{
    CallbackRegistry &r = Callbacks();
    r.list.emplace_back(name, fn);
    r.sorted = false;
    return true;
}

bool G_CallbackListed(void (*fn)()) { return G_CallbackNumber(fn) > 0; }

int G_CallbackNumber(void (*fn)())
{
    if (!fn)
        return 0;
    CallbackRegistry &r = Callbacks();
    r.Sort();
    for (size_t i = 0; i < r.list.size(); i++)
        if (r.list[i].second == fn)
            return static_cast<int>(i) + 1;
    return -1;
}

void (*G_CallbackByNumber(int n))()
{
    CallbackRegistry &r = Callbacks();
    r.Sort();
    if (n < 1 || n > static_cast<int>(r.list.size()))
        return nullptr;
    return r.list[n - 1].second;
}

int G_CallbackCount() { return static_cast<int>(Callbacks().list.size()); }

const char *G_CallbackName(int n)
{
    CallbackRegistry &r = Callbacks();
    r.Sort();
    if (n < 1 || n > static_cast<int>(r.list.size()))
        return nullptr;
    return r.list[n - 1].first.c_str();
}
