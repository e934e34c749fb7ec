// The settings dialog (see SettingsDialog.h).
#include "rigwright/SettingsDialog.h"

#include <shlwapi.h>

#include <string>

#include "plugin/EventLoop.h"
#include "plugin/ResourceScope.h"
#include "hostapi/HostUi.h"
#include "framework/AfxDlgs.h"
#include "framework/AfxImages.h"
#include "library/LibrarySettings.h"
#include "rigwright/res/SettingsIds.h"

namespace {

// One of the two library folders as the dialog handles it.
struct LibraryFolder {
    const wchar_t* section; // its section in fixtures.ini (key "dir")
    const wchar_t* pickerTitle;
    int editId;
    CString (*read)(); // the folder in effect: GetSetupDirectory or GetPartsDirectory
};

const LibraryFolder kSetupFolder{L"setup directory", L"Ordner für die Spannmittelkonfigurationen wählen",
                                 IDC_SETUP_DIRECTORY, &GetSetupDirectory};
const LibraryFolder kPartsFolder{L"parts directory", L"Ordner für die Geometriedaten der Spannmittel wählen",
                                 IDC_PARTS_DIRECTORY, &GetPartsDirectory};

void ReportUnwritableSettings(const CString& settingsFile)
{
    const CString text = CString(L"The library folder could not be saved: the settings file ") + settingsFile +
        L" cannot be written (its folder may be missing, or the file read-only or in use). "
        L"The folder shown is the one still in use.";
    message_box(text, L"Korvo Error", nullptr);
}

// A new installation has no Korvo folder yet: it is made, so that the first
// choice can be kept. When it cannot be made, the write below reports it.
void MakeSettingsFolder(const CString& settingsFile)
{
    std::wstring folder(settingsFile.GetString());
    folder.push_back(L'\0'); // PathRemoveFileSpecW works in place
    if (PathRemoveFileSpecW(folder.data())) CreateDirectoryW(folder.c_str(), nullptr);
}

// Lets the user choose the folder and stores the choice at once. The edit
// then shows the folder that is in effect, read back from the settings: the
// choice, or the old folder when the settings file could not be written.
void ChooseFolder(CDialog& dialog, const LibraryFolder& folder)
{
    const CString startFolder = folder.read(); // kept alive until the picker has closed
    CFolderPickerDialog picker;
    picker.m_ofn.lpstrTitle = folder.pickerTitle;
    picker.m_ofn.lpstrInitialDir = startFolder;
    if (picker.DoModal() != IDOK) return;
    // A folder too long for the files in it to be opened is not stored:
    // both plug-ins would refuse the library at their next start.
    const CString tooLong = DescribeTooLongDirectory(picker.GetPathName());
    if (!tooLong.IsEmpty()) {
        const CString text = CString(L"The folder ") + picker.GetPathName() + L" " + tooLong +
            L" for the library. The " + folder.section + L" stays " + folder.read() +
            L". Choose a folder with a shorter path.";
        message_box(text, L"Korvo Error", nullptr);
        return;
    }

    const CString settingsFile = GetSettingsFilePath();
    MakeSettingsFolder(settingsFile);
    if (!WritePrivateProfileStringW(folder.section, L"dir", picker.GetPathName(), settingsFile))
        ReportUnwritableSettings(settingsFile);
    dialog.SetDlgItemText(folder.editId, folder.read());
    dialog.UpdateData(FALSE);
}

// Gives a choose button the open-folder picture from the current resource
// module; the button owns the bitmap from then on.
void SetFolderPicture(CDialog& dialog, int buttonId)
{
    CPngImage picture;
    if (!picture.Load(IDP_CHOOSE_FOLDER)) return;
    dialog.SendDlgItemMessage(buttonId, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.Detach()));
}

} // namespace

BEGIN_MESSAGE_MAP(CFGDialog, MCDialog)
ON_BN_CLICKED(IDC_CHOOSE_SETUP_DIRECTORY, &CFGDialog::OnChooseSetupDirectory)
ON_BN_CLICKED(IDC_CHOOSE_PARTS_DIRECTORY, &CFGDialog::OnChoosePartsDirectory)
END_MESSAGE_MAP()

CFGDialog::CFGDialog() : MCDialog(IDD_SETTINGS_DIALOG, nullptr, -1, false, 1, true) {}

void CFGDialog::DoDataExchange(CDataExchange* pDX) { MCDialog::DoDataExchange(pDX); }

BOOL CFGDialog::OnInitDialog()
{
    MCDialog::OnInitDialog();
    SetDlgItemText(IDC_SETUP_DIRECTORY, GetSetupDirectory());
    SetDlgItemText(IDC_PARTS_DIRECTORY, GetPartsDirectory());
    SetFolderPicture(*this, IDC_CHOOSE_PARTS_DIRECTORY);
    SetFolderPicture(*this, IDC_CHOOSE_SETUP_DIRECTORY);
    UpdateData(FALSE);
    return TRUE;
}

void CFGDialog::OnOK()
{
    if (!korvo::FocusIsOnControl(*this, IDOK)) {
        SendMessage(WM_NEXTDLGCTL, 0, 0);
        return;
    }
    UIDialog::OnOK();
}

void CFGDialog::OnCancel() { UIDialog::OnCancel(); }

void CFGDialog::OnChooseSetupDirectory() { ChooseFolder(*this, kSetupFolder); }

void CFGDialog::OnChoosePartsDirectory() { ChooseFolder(*this, kPartsFolder); }

void ShowSettingsDialog()
{
    CFGDialog dialog;
    korvo::ResourceScope resources;
    dialog.DoModal();
}
