#pragma once
#define IDD_PROBE 100
#define IDC_PROBE_LIST 1001
#define IDC_PROBE_VIEW 1002
#define IDC_PROBE_CHECK 1003
#define IDC_PROBE_STATUS 1004
#define IDC_PROBE_ASK 1005
#define IDC_PROBE_SAVE 1006
#define IDC_PROBE_DOCUMENTS 1007
#define IDC_PROBE_EDIT 1008
#define ID_PROBE_RENAME 501
#define ID_PROBE_DELETE 502
#define ID_PROBE_SORT 503 // in the submenu More
#define ID_PROBE_COPY 504
// The host's part operations, with the plug-ins' own arguments.
#define IDC_PROBE_MERGE 1009
#define IDC_PROBE_SELECT 1010
#define IDC_PROBE_POINT 1011
#define IDC_PROBE_XFORM 1012
#define IDC_PROBE_OPEN 1013
#define IDC_PROBE_GROUP 1014
// Throws from a framework message handler: the road of an error to the user.
#define IDC_PROBE_ERROR 1015
