#pragma once
// Resource ids of update.exe, shared by its resource script and its code.
#define IDD_UPDATE 129
#define IDC_DOWNLOAD_PROGRESS 1000
#define IDC_TOTAL_PROGRESS 1001
#define IDC_PERCENT_LABEL 1002
