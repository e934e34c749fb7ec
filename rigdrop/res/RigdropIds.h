#pragma once
// Ids of Rigdrop's resource module (res/RigdropRes.rc) and of its dialog's controls.
#define IDD_MODELESS_DIALOG 29000

// The merge dialog's controls.
#define IDC_APPLY 12321
#define IDC_FIXTURE_LIST 18007
#define IDC_RANGE 18008
#define IDC_PREVIEW 18009
#define IDC_PART_NAME 18010
#define IDC_START_DYNAMIC_XFORM 18011
#define IDC_ZOFFSET 18012
// The rotation radio group: 0, 90, 180 and 270 degrees, in this order.
#define IDC_ROTATION_0 18013
#define IDC_ROTATION_90 18014
#define IDC_ROTATION_180 18015
#define IDC_ROTATION_270 18016
#define IDC_PREVIEW_NOTE 18017
// Finding the fixture that fits: the filter above the list, the line saying
// whether the chosen fixture holds the stock, the check box that narrows the
// list to fixtures that hold it, and the note under that check box.
#define IDC_FILTER 18018
#define IDC_HOLDS 18019
#define IDC_ONLY_HOLDING 18020
#define IDC_FINDER_NOTE 18021
