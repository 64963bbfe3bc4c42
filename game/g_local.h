// Every family of the game module's declarations at once, for the tests that
// drive the whole game; the game's own files include only the families they
// use (a creature kind needs only monster/m_monster.h).
#pragma once

#include "game/framework/g_alloc.h"
#include "game/framework/g_cinematic.h"
#include "game/framework/g_class.h"
#include "game/framework/g_cmds.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_main.h"
#include "game/framework/g_message.h"
#include "game/framework/g_phys.h"
#include "game/framework/g_records.h"
#include "game/framework/g_skeletons.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_svcmds.h"
#include "game/framework/g_utils.h"
#include "game/world/g_entities.h"
#include "game/world/g_items.h"
