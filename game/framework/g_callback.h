// The callback slots of an entity (think, touch, use, ...). A saved game
// names what a slot holds by its place in the callback registry, so a slot
// is filled only through G_CB(function), which lists the function there as
// the program starts: a function an entity can hold is always one a save can
// name. Reading a slot gives the plain function pointer.
#pragma once

#include <cstddef>
#include <type_traits>

// Lists a function under its name; run once per function at start-up.
bool G_ListCallback(const char *name, void (*fn)());
// True for a function the registry lists.
bool G_CallbackListed(void (*fn)());

template <size_t N> struct G_FunctionName {
    char text[N];
    constexpr G_FunctionName(const char (&s)[N])
    {
        for (size_t i = 0; i < N; i++)
            text[i] = s[i];
    }
};

struct G_Callbacks;

template <typename F> class G_Callback;

template <typename R, typename... A> class G_Callback<R(A...)> {
public:
    using fn_t = R (*)(A...);

    G_Callback() = default;
    constexpr G_Callback(std::nullptr_t) : fn_(nullptr) {}
    template <typename T>
    requires std::is_pointer_v<T> && std::is_convertible_v<T, fn_t> G_Callback(T)
    = delete;  // a plain function goes in through G_CB(function), which lists it for saved games

    constexpr operator fn_t() const { return fn_; }

    // A function that came through a message by address, from a slot its
    // sender filled through G_CB.
    static G_Callback FromAddress(void *address) { return G_Callback(reinterpret_cast<fn_t>(address), 0); }

private:
    friend struct G_Callbacks;
    constexpr G_Callback(fn_t fn, int) : fn_(fn) {}

    fn_t fn_;
};

template <auto Fn, G_FunctionName Name> struct G_CallbackEntry {
    static inline const bool listed = G_ListCallback(Name.text, reinterpret_cast<void (*)()>(Fn));
};

struct G_Callbacks {
    template <auto Fn, G_FunctionName Name> static constexpr auto Of()
    {
        (void)&G_CallbackEntry<Fn, Name>::listed;  // instantiating the entry lists the function
        return G_Callback<std::remove_pointer_t<decltype(Fn)>>(Fn, 0);
    }
};

#define G_CB(f) G_Callbacks::Of<&f, #f>()

template <typename T> constexpr bool G_IsCallbackSlot = false;
template <typename F> constexpr bool G_IsCallbackSlot<G_Callback<F>> = true;
