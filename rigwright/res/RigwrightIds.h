#pragma once
// Ids of Rigwright's resource module (res/RigwrightRes.rc) and of its dialog's
// controls and commands. A string with the number of a control or command is
// its tool tip.
#define IDD_MODELESS_DIALOG 29000

// The authoring dialog's controls.
#define IDC_PART_NAME 18010
#define IDC_COMPONENT_LIST 18012
#define IDC_RANGE_MIN 18015
#define IDC_RANGE_MAX 18017
#define IDC_POINT_X 18019
#define IDC_POINT_Y 18020
#define IDC_PICK_POINT 18021
#define IDC_PLACEMENT_PICTURE 18022
#define IDC_OPEN_PART 18023
#define IDC_ZOFFSET 18051
#define IDC_ZOFFSET_LOCK 18052
// The placement radio group, codes 0 to 9 in id order: 0 the top face's
// centre, 1 to 4 its edges (+Y, +X, -X, -Y), 5 the bottom face's centre,
// 6 to 9 its edges (+Y, -X, +X, -Y).
#define IDC_PLACEMENT_FIRST 18037
#define IDC_PLACEMENT_LAST 18046

// PNG images (resource type "PNG").
#define IDP_PLACEMENT 18010
#define IDP_PICK_POINT 18012
#define IDP_TOOLBAR 18024
#define IDP_OPEN_PART 18025
#define IDP_LOCKED 18027
#define IDP_UNLOCKED 18028

// The tool bar (resource type 241) and the component context menu.
#define IDR_TOOLBAR 18022
#define IDR_COMPONENT_MENU 18015

// Strings.
#define IDS_FIXTURE_TYPE 18053  // first line: the title's word; whole text: the file dialogs' default extension
#define IDS_SAVE_QUESTION 18054 // %s: the fixture name
#define IDS_PICK_POINT 18055
#define IDS_SELECT_GEOMETRY 18056 // %s: the component name
#define IDS_FILE_FILTER 18057

// Commands of the tool bar and the context menu.
#define ID_COMPONENT_ADD_MENU 32774
#define ID_COMPONENT_REMOVE_MENU 32775
#define ID_COMPONENT_RENAME 32776
#define ID_FIXTURE_OPEN 32778
#define ID_FIXTURE_SAVE 32779
#define ID_FIXTURE_SAVE_AS 32780
#define ID_COMPONENT_ADD 32781
#define ID_COMPONENT_REMOVE 32782
#define ID_FIXTURE_NEW 32783
#define ID_COMPONENT_SELECT_GEOMETRY 32784
#define ID_FIXTURE_THUMBNAIL 32786
#define ID_SETTINGS 32788
