// The progress dialog 770 while the scan dialogs are up: the text, the
// percentage and Cancel, the scan dialogs disabled meanwhile. A cancel
// comes from its Cancel button (once any progress was shown) or, as with
// the headless indicator, from $MFP_SCAN_CANCEL.
#pragma once

// Makes the dialog the progress indicator while the scan dialogs exist,
// and gives the headless one back.
void UseProgressDialog();
void StopUsingProgressDialog();
