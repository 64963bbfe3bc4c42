// The callback registry: the lists in which a file names the functions a
// saved game may hold, and the numbers a saved game names them by. Every
// function an entity holds in a callback slot is listed where it fills the
// slot (G_CB, game/framework/g_callback.h); a file's own list names more. A
// number is the function's place in the list sorted by name, the same in
// every run of one build.
#pragma once

#include "game/framework/g_callback.h"

#include <span>

struct callbackname_s {
    const char *name;
    void (*fn)();
};
struct G_CallbackList {
    G_CallbackList(const char *file, std::span<const callbackname_s> list);
};
#define G_CALLBACK(f)                                                                                                  \
    callbackname_s { #f, reinterpret_cast < void (*)()>(&f) }
#define G_CALLBACKS(file, ...)                                                                                         \
    static const callbackname_s file##_callbacks[] = {__VA_ARGS__};                                                    \
    static G_CallbackList       file##_callback_list(#file, file##_callbacks)

int G_CallbackNumber(void (*fn)());   // 0 for null, -1 when not registered
void (*G_CallbackByNumber(int n))();  // null when out of range
int         G_CallbackCount();
const char *G_CallbackName(int n);  // null when out of range
