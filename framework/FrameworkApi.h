#pragma once
// Export macro and Windows headers of the framework stand-in's window side
// (KorvoFramework.dll). Everything that includes a window-side header sees the
// wide (UNICODE) Windows API, so that SendMessage, GetWindowText and their
// kin name the same functions in every module.
#ifndef _WIN32
#error "The framework's window side is built for Windows only"
#endif

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>
#include <commctrl.h>

#ifdef KORVO_FRAMEWORK_BUILD
#define FRAMEWORK_API __declspec(dllexport)
#else
#define FRAMEWORK_API __declspec(dllimport)
#endif

// Marks message handlers in class declarations; expands to nothing.
#define afx_msg
