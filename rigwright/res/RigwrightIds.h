#pragma once
// Ids of Rigwright's resource module (res/RigwrightRes.rc) and of its dialog's controls.
#define IDD_MODELESS_DIALOG 29000

// The dialog's Z-offset edit.
#define IDC_ZOFFSET 18051

// Placeholder until the full dialog replaces the skeleton: a button whose
// handler throws, so that the error path ("Korvo Error") can be tested.
#define IDC_TEST_ERROR 29990
