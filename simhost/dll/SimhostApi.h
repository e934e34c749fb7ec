#pragma once
// Export macro of the simulated host's DLL (simhost.dll): the host operations
// and dialog bases that the plug-ins link against, and the controls with which
// simhost.exe drives the host side.
#include "framework/FrameworkApi.h"

#ifdef SIMHOST_BUILD
#define SIMHOST_API __declspec(dllexport)
#else
#define SIMHOST_API __declspec(dllimport)
#endif
