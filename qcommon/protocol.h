// The opcodes of the channel between server and client, and the protocol
// version both sides refuse to speak past.
#pragma once

constexpr int PROTOCOL_VERSION = 51;

// Server-to-client opcodes.
enum {
    svc_bad = 0,
    svc_layout,
    svc_inventory,
    svc_client_effect,
    svc_nop,
    svc_disconnect,
    svc_reconnect,
    svc_sound,
    svc_print,
    svc_gamemsg_print,
    svc_stufftext,
    svc_serverdata,
    svc_configstring,
    svc_spawnbaseline,
    svc_centerprint,
    svc_gamemsg_centerprint,
    svc_gamemsgvar_centerprint,
    svc_levelmsg_centerprint,
    svc_captionprint,
    svc_obituary,
    svc_download,
    svc_playerinfo,
    svc_packetentities,
    svc_deltapacketentities,
    svc_frame,
    svc_removeentities,
    svc_changeCDtrack,
    svc_framenum,
    svc_demo_client_effect,
    svc_special_client_effect,
    svc_gamemsgdual_centerprint,
    svc_nameprint,
    svc_count
};

// The flags byte that leads an svc_sound message: which optional fields follow
// the sound number, in the order event, volume, attenuation, offset, entity and
// channel, position.
constexpr int SND_VOLUME = 0x01;
constexpr int SND_ATTENUATION = 0x02;
constexpr int SND_POS = 0x04;
constexpr int SND_ENT = 0x08;
constexpr int SND_OFFSET = 0x10;
constexpr int SND_EVENT = 0x20;

// Client-to-server opcodes.
enum { clc_bad = 0, clc_nop = 1, clc_move = 2, clc_userinfo = 3, clc_stringcmd = 4, clc_reset_persistent = 5 };
