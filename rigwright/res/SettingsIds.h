#pragma once
// Ids of the settings dialog (template 18026 in res/SettingsDialog.rc) and of
// its controls.
#define IDD_SETTINGS_DIALOG 18026

#define IDC_SETUP_DIRECTORY 18048        // edit: shows the setup directory
#define IDC_PARTS_DIRECTORY 18049        // edit: shows the parts directory
#define IDC_CHOOSE_SETUP_DIRECTORY 18050 // button: chooses the setup directory
#define IDC_CHOOSE_PARTS_DIRECTORY 18051 // button: chooses the parts directory

// The open-folder picture on both choose buttons (PNG). The resource itself is
// declared once, in RigwrightRes.rc, as the open-part button shows it too.
#define IDP_CHOOSE_FOLDER 18025
