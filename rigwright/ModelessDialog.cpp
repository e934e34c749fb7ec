// Rigwright's modeless dialog (skeleton; see ModelessDialog.h).
#include "rigwright/ModelessDialog.h"

#include "plugin/EventLoop.h"
#include "rigwright/res/RigwrightIds.h"

BEGIN_MESSAGE_MAP(ModelessDialog, MCDialog)
    ON_BN_CLICKED(IDC_TEST_ERROR, &ModelessDialog::OnTestError)
END_MESSAGE_MAP()

ModelessDialog::ModelessDialog()
    : MCDialog(IDD_MODELESS_DIALOG, nullptr, -1, false, 1, true), m_zOffset(0.0, -1000.0, 1000.0, 3)
{
}

BOOL ModelessDialog::OnInitDialog()
{
    MCDialog::OnInitDialog();
    m_zOffset.SetPostKillFocus(true);
    UpdateData(FALSE);
    return TRUE;
}

void ModelessDialog::DoDataExchange(CDataExchange* pDX)
{
    MCDialog::DoDataExchange(pDX);
    DDX_ProcessEditReal(pDX, IDC_ZOFFSET, m_zOffset);
}

void ModelessDialog::OnOK()
{
    if (!korvo::FocusIsOnControl(*this, IDOK)) {
        SendMessage(WM_NEXTDLGCTL, 0, 0);
        return;
    }
    UpdateData(TRUE);
    korvo::PostDialogDone(IDOK);
}

void ModelessDialog::OnCancel() { korvo::PostDialogDone(IDCANCEL); }

void ModelessDialog::OnTestError()
{
    throw CArchiveException(CArchiveException::endOfFile, CString(L"C:\\Korvo\\placeholder.smk"), 12);
}
