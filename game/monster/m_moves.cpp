// The registry of creature moves by name. A saved game stores the name; the
// address of a move changes from one build or start to the next.
#include "m_monster.h"

#include <string>
#include <unordered_map>

namespace {

struct Registry {
    std::unordered_map<std::string, const animmove_s *>  by_name;
    std::unordered_map<const animmove_s *, const char *> by_move;
};

Registry &Moves()
{
    static Registry r;
    return r;
}

}  // namespace

void M_RegisterMoves(std::span<const MoveName> moves)
{
    Registry &r = Moves();
    for (const MoveName &m : moves) {
        if (!m.name || !m.move)
            continue;
        auto [it, added] = r.by_name.emplace(m.name, m.move);
        if (!added && it->second != m.move) {
            // kinds register as the program starts, before the engine is there to print
            if (gi.dprintf)
                gi.dprintf("M_RegisterMoves: move name %s is taken, the second move is not saved\n", m.name);
            continue;
        }
        r.by_move.emplace(m.move, m.name);
    }
}

const char *M_MoveName(const animmove_s *move)
{
    auto it = Moves().by_move.find(move);
    return it == Moves().by_move.end() ? nullptr : it->second;
}

const animmove_s *M_MoveByName(std::string_view name)
{
    auto it = Moves().by_name.find(std::string(name));
    return it == Moves().by_name.end() ? nullptr : it->second;
}
