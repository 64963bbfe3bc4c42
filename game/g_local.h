// The game module's declarations, one header per family; a file may include
// only the families it uses (a creature kind needs only monster/m_monster.h).
#pragma once

#include "g_class.h"
#include "g_combat.h"
#include "g_entities.h"
#include "g_frame.h"
#include "g_items.h"
#include "g_message.h"
#include "g_phys.h"
#include "g_records.h"
#include "g_spawn.h"
#include "g_utils.h"
