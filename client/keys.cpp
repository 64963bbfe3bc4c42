// Key bindings.
#include "client.h"

char *keybindings[K_MAX_KEYS];

void Key_Init()
{
    for (auto &b : keybindings)
        b = nullptr;
}

void Key_WriteBindings(FILE *f)
{
    for (int i = 0; i < K_MAX_KEYS; i++)
        if (keybindings[i] && keybindings[i][0])
            fprintf(f, "bind %i \"%s\"\n", i, keybindings[i]);
}
