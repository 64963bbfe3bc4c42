// The registry of creature moves by name. A saved game stores the name; the
// address of a move changes from one build or start to the next.
#include "m_monster.h"

#include <string>
#include <unordered_map>

namespace {

// by_name keeps its own copy of each name, but by_move holds the caller's pointer, so the names
// registered must live as long as the registry.
struct Registry {
    std::unordered_map<std::string, const animmove_s *>  by_name;
    std::unordered_map<const animmove_s *, const char *> by_move;
};

Registry &Moves()
{
    // Built at first use, so static objects in other files may register before this file's own
    // statics are set up.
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
        // The first move under a name wins, and the same pair again does no harm. A move given two
        // names is found by either, but M_MoveName reports the first.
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

// ---------------------------------------------------------------------------
// Class resources

namespace {

// The vectors own the arrays that res points into, so res is valid only until they are next
// refilled.
struct classstore_s {
    classresource_s                 res{};
    std::vector<const animmove_s *> animations;
    std::vector<int>                sounds;
};

std::array<classstore_s, NUM_CLASSIDS> &Stores()
{
    static std::array<classstore_s, NUM_CLASSIDS> stores;
    return stores;
}

}  // namespace

classfiles_s::classfiles_s(const char *model_name, std::span<const MoveName> move_list,
                           std::span<const char *const> sound_names)
    : model(model_name), moves(move_list), sounds(sound_names)
{
    // Building the object registers its moves, so a static one does so at program start.
    M_RegisterMoves(moves);
}

classresource_s *M_ClassResources(int class_id, const classfiles_s &files)
{
    if (class_id < 0 || class_id >= NUM_CLASSIDS)
        return nullptr;
    classstore_s &s = Stores()[static_cast<size_t>(class_id)];
    // Emptied first, so calling again for the same class does not append a second set; the
    // pointers and counts in res are then renewed.
    s.animations.clear();
    for (const MoveName &m : files.moves)
        s.animations.push_back(m.move);
    s.sounds.clear();
    // A missing name still takes a slot with 0, which keeps the later slot numbers right;
    // M_ClassSound stays silent for it.
    for (const char *name : files.sounds)
        s.sounds.push_back(name ? gi.soundindex(name) : 0);
    s.res.numAnims = static_cast<int>(s.animations.size());
    s.res.animations = s.animations.data();
    s.res.modelindex = files.model ? gi.modelindex(files.model) : 0;
    s.res.numSounds = static_cast<int>(s.sounds.size());
    s.res.sounds = s.sounds.data();
    return &s.res;
}

void M_ClassSound(edict_s *ent, const classresource_s *res, int slot, chan_t channel, float volume, float attenuation)
{
    if (!res || slot < 0 || slot >= res->numSounds || !res->sounds[slot])
        return;
    gi.sound(ent, channel, res->sounds[slot], volume, attenuation, 0);
}

classresource_s *M_ClassStatics(int class_id, std::span<const msgreceiver_s> receivers, const classfiles_s &files)
{
    if (class_id < 0 || class_id >= NUM_CLASSIDS)
        return nullptr;
    // Only the listed messages are written, so receivers set earlier for other messages remain.
    for (const msgreceiver_s &r : receivers)
        if (r.msg >= 0 && r.msg < NUM_MESSAGES)
            classStatics[class_id].msgReceivers[r.msg] = r.receiver;
    return classStatics[class_id].resInfo = M_ClassResources(class_id, files);
}
