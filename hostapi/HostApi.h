#pragma once
// Import / export attribute of everything the host offers the plug-ins
// (hostapi/*.h). The simulated host implements it in simhost.dll:
//   native builds (not Windows)   nothing: the part and its tests link the
//                                 host's part statically
//   KORVO_HOST_BUILD defined      export: the module being built holds the
//                                 host's implementation (simhost.dll, or a
//                                 Windows test program with the part linked in)
//   otherwise (plug-ins, simhost.exe)  import from simhost.dll
#ifndef _WIN32
#define HOST_API
#elif defined(KORVO_HOST_BUILD)
#define HOST_API __declspec(dllexport)
#else
#define HOST_API __declspec(dllimport)
#endif
