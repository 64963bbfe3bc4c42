// Console variables: named values with flags (cvar_s and CVAR_* are in
// q_shared.h). Include it to create one with Cvar_Get and keep the pointer,
// or to set and read values by name.
#pragma once

#include "q_shared.h"

#include <cstdio>

extern cvar_s  *cvar_vars;
extern qboolean userinfo_modified;

cvar_s     *Cvar_Get(const char *var_name, const char *value, int flags);
cvar_s     *Cvar_Set(const char *var_name, const char *value);
cvar_s     *Cvar_ForceSet(const char *var_name, const char *value);
cvar_s     *Cvar_FullSet(const char *var_name, const char *value, int flags);
void        Cvar_SetValue(const char *var_name, float value);
float       Cvar_VariableValue(const char *var_name);
const char *Cvar_VariableString(const char *var_name);
cvar_s     *Cvar_FindVar(const char *var_name);
const char *Cvar_CompleteVariable(const char *partial);
const char *Cvar_CompleteVariableNext(const char *partial, const char *last);
void        Cvar_GetLatchedVars();
qboolean    Cvar_Command();
void        Cvar_WriteVariables(const char *path);  // appends
void        Cvar_WriteVariables(FILE *f);
void        Cvar_Init();
char       *Cvar_Userinfo();
char       *Cvar_Serverinfo();
float       ClampCvar(float min, float max, float value);
