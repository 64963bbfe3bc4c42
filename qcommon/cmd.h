// The command buffer and the command table: console text queued, split into
// arguments and run. Include it to add a command (Cmd_AddCommand with an
// xcommand_t that reads Cmd_Argc/Cmd_Argv) or to queue text with Cbuf_*.
#pragma once

#include "q_shared.h"

enum { EXEC_NOW = 0, EXEC_INSERT = 1, EXEC_APPEND = 2 };

void     Cbuf_Init();
void     Cbuf_AddText(const char *text);
void     Cbuf_InsertText(const char *text);
void     Cbuf_ExecuteText(int exec_when, const char *text);
void     Cbuf_AddEarlyCommands(qboolean clear);
qboolean Cbuf_AddLateCommands();
void     Cbuf_Execute();
// Text is waiting (a "wait" left the rest for the next frame).
qboolean Cbuf_Pending();
void     Cbuf_CopyToDefer();
void     Cbuf_InsertFromDefer();

typedef void (*xcommand_t)();

void        Cmd_Init();
void        Cmd_AddCommand(const char *cmd_name, xcommand_t function);
void        Cmd_RemoveCommand(const char *cmd_name);
qboolean    Cmd_Exists(const char *cmd_name);
const char *Cmd_CompleteCommand(const char *partial);
const char *Cmd_CompleteCommandNext(const char *partial, const char *last);
int         Cmd_Argc();
const char *Cmd_Argv(int arg);
const char *Cmd_Args();
void        Cmd_TokenizeString(const char *text, qboolean macroExpand);
// As Cmd_TokenizeString without macros, with words of up to word_chars - 1
// characters (the connect line's user info is longer than a command word).
void        Cmd_TokenizeLongWords(const char *text, int word_chars);
const char *Cmd_MacroExpandString(const char *text);
void        Cmd_ExecuteString(const char *text);
void        InsertScriptText(const char *text, int length);
qboolean    LoadScriptFile(const char *name);
