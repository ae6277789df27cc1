/*
 * Decides whether importing a DLL, or one function from it, needs a Windows newer than 32-bit XP
 * SP3. The DLL name is lowercased once, then checked against a list of whole DLLs, where a
 * trailing "*" matches by prefix. For DLLs not on that list, the function is looked up in per-DLL
 * tables of functions added after XP. A whole-DLL match wins before any function is looked at, and
 * an empty function asks about the DLL alone.
 */
#include "tests/startup/portable/NewerThanXp.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace startup {

namespace {

// DLLs that 32-bit XP SP3 does not have; a name ending in '*' stands for every DLL whose
// name starts with the rest (the API sets of Windows 7 and later).
const char* const DLLS_NEWER_THAN_XP[] = {
    "api-ms-win-*", "ext-ms-win-*", "avrt.dll", "bcrypt.dll", "d2d1.dll", "d3d10.dll",
    "d3d10_1.dll", "d3d11.dll", "dhcpcsvc6.dll", "dwmapi.dll", "dwrite.dll", "dxgi.dll",
    "dxva2.dll", "evr.dll", "fwpuclnt.dll", "kernelbase.dll", "ktmw32.dll", "mf.dll",
    "mfplat.dll", "mfreadwrite.dll", "ncrypt.dll", "ndfapi.dll", "propsys.dll", "shcore.dll",
    "sspicli.dll", "tbs.dll", "tdh.dll", "virtdisk.dll", "webservices.dll", "websocket.dll",
    "wer.dll", "wevtapi.dll", "winbio.dll", "wsdapi.dll",
};

// One row of the function table: a DLL that XP SP3 ships, and the exports of it that only later
// systems have.
struct LaterFunctions {
  // Compared against the lowercased import name, so it must be written in lowercase with its
  // ".dll" ending, or no import will ever match it.
  const char* dll;
  // Compared case-sensitively and exactly with the function asked about, so each name must keep
  // the export's own spelling, with each A and W form listed on its own.
  std::vector<const char*> functions;
};

// Functions that Vista or a later system added to DLLs that XP SP3 has. Left out on
// purpose, as XP SP1 to SP3 have them: GetProcessId, GetThreadIOPendingFlag,
// SetDllDirectory, GetLogicalProcessorInformation, Get/SetProcessDEPPolicy,
// IsWow64Process, GetNativeSystemInfo, GetSystemTimes, getaddrinfo, GetAddrInfoW,
// GetNameInfoW, GetExtendedTcpTable, IsUserAnAdmin.
const std::vector<LaterFunctions>& laterFunctions() {
  // A function-local static, built on first use and kept for the rest of the program; C++ makes
  // that first construction happen once even if several threads call in together. The rows are
  // scanned one by one, so their order does not change any result.
  static const std::vector<LaterFunctions> table = {
      {"kernel32.dll",
       {// Slim reader/writer locks, condition variables, one-time initialisation.
        "InitializeSRWLock", "AcquireSRWLockExclusive", "AcquireSRWLockShared",
        "ReleaseSRWLockExclusive", "ReleaseSRWLockShared", "TryAcquireSRWLockExclusive",
        "TryAcquireSRWLockShared", "InitializeConditionVariable", "SleepConditionVariableCS",
        "SleepConditionVariableSRW", "WakeConditionVariable", "WakeAllConditionVariable",
        "InitOnceInitialize", "InitOnceExecuteOnce", "InitOnceBeginInitialize",
        "InitOnceComplete", "InitializeCriticalSectionEx", "InitializeSynchronizationBarrier",
        "EnterSynchronizationBarrier", "DeleteSynchronizationBarrier", "WaitOnAddress",
        "WakeByAddressSingle", "WakeByAddressAll", "CreateEventExA", "CreateEventExW",
        "CreateMutexExA", "CreateMutexExW", "CreateSemaphoreExA", "CreateSemaphoreExW",
        "CreateWaitableTimerExA", "CreateWaitableTimerExW", "InterlockedCompareExchange64",
        "FlushProcessWriteBuffers", "FlsAlloc", "FlsFree", "FlsGetValue", "FlsSetValue",
        "IsThreadAFiber", "AddVectoredContinueHandler", "RemoveVectoredContinueHandler",
        // Clocks.
        "GetTickCount64", "QueryUnbiasedInterruptTime", "GetSystemTimePreciseAsFileTime",
        "QueryProcessCycleTime", "QueryThreadCycleTime", "QueryIdleProcessorCycleTime",
        "GetDynamicTimeZoneInformation", "SetDynamicTimeZoneInformation",
        "GetTimeZoneInformationForYear",
        // The thread pool of Vista.
        "CreateThreadpool", "CloseThreadpool", "SetThreadpoolThreadMaximum",
        "SetThreadpoolThreadMinimum", "CreateThreadpoolWork", "SubmitThreadpoolWork",
        "WaitForThreadpoolWorkCallbacks", "CloseThreadpoolWork", "TrySubmitThreadpoolCallback",
        "CreateThreadpoolTimer", "SetThreadpoolTimer", "IsThreadpoolTimerSet",
        "WaitForThreadpoolTimerCallbacks", "CloseThreadpoolTimer", "CreateThreadpoolWait",
        "SetThreadpoolWait", "WaitForThreadpoolWaitCallbacks", "CloseThreadpoolWait",
        "CreateThreadpoolIo", "StartThreadpoolIo", "CancelThreadpoolIo",
        "WaitForThreadpoolIoCallbacks", "CloseThreadpoolIo", "CreateThreadpoolCleanupGroup",
        "CloseThreadpoolCleanupGroup", "CloseThreadpoolCleanupGroupMembers",
        "CallbackMayRunLong", "DisassociateCurrentThreadFromCallback",
        "FreeLibraryWhenCallbackReturns", "LeaveCriticalSectionWhenCallbackReturns",
        "ReleaseMutexWhenCallbackReturns", "ReleaseSemaphoreWhenCallbackReturns",
        "SetEventWhenCallbackReturns", "QueryThreadpoolStackInformation",
        "SetThreadpoolStackInformation",
        // Files and I/O.
        "CancelIoEx", "CancelSynchronousIo", "GetQueuedCompletionStatusEx",
        "SetFileCompletionNotificationModes", "SetFileIoOverlappedRange",
        "GetOverlappedResultEx", "GetFileInformationByHandleEx", "SetFileInformationByHandle",
        "OpenFileById", "ReOpenFile", "GetFinalPathNameByHandleA", "GetFinalPathNameByHandleW",
        "GetVolumeInformationByHandleW", "CreateSymbolicLinkA", "CreateSymbolicLinkW",
        "CreateSymbolicLinkTransactedA", "CreateSymbolicLinkTransactedW", "FindFirstStreamW",
        "FindNextStreamW", "FindFirstStreamTransactedW", "FindFirstFileNameW",
        "FindNextFileNameW", "FindFirstFileNameTransactedW", "CreateFileTransactedA",
        "CreateFileTransactedW", "CopyFileTransactedA", "CopyFileTransactedW",
        "MoveFileTransactedA", "MoveFileTransactedW", "DeleteFileTransactedA",
        "DeleteFileTransactedW", "CreateDirectoryTransactedA", "CreateDirectoryTransactedW",
        "RemoveDirectoryTransactedA", "RemoveDirectoryTransactedW", "FindFirstFileTransactedA",
        "FindFirstFileTransactedW", "GetFileAttributesTransactedA",
        "GetFileAttributesTransactedW", "SetFileAttributesTransactedA",
        "SetFileAttributesTransactedW", "CreateHardLinkTransactedA", "CreateHardLinkTransactedW",
        "GetFullPathNameTransactedA", "GetFullPathNameTransactedW",
        "GetLongPathNameTransactedA", "GetLongPathNameTransactedW",
        "GetCompressedFileSizeTransactedA", "GetCompressedFileSizeTransactedW",
        "GetFileBandwidthReservation", "SetFileBandwidthReservation", "CopyFile2",
        "CreateFile2", "CheckNameLegalDOS8Dot3A", "CheckNameLegalDOS8Dot3W",
        "NeedCurrentDirectoryForExePathA", "NeedCurrentDirectoryForExePathW",
        "Wow64DisableWow64FsRedirection", "Wow64RevertWow64FsRedirection",
        "Wow64EnableWow64FsRedirection", "GetNamedPipeClientProcessId",
        "GetNamedPipeServerProcessId", "GetNamedPipeClientComputerNameA",
        "GetNamedPipeClientComputerNameW", "GetNamedPipeClientSessionId",
        "GetNamedPipeServerSessionId",
        // Processes, threads, memory and the system.
        "GetThreadId", "GetProcessIdOfThread", "QueryFullProcessImageNameA",
        "QueryFullProcessImageNameW", "InitializeProcThreadAttributeList",
        "UpdateProcThreadAttribute", "DeleteProcThreadAttributeList", "CreateRemoteThreadEx",
        "GetErrorMode", "GetThreadErrorMode", "SetThreadErrorMode", "SetThreadStackGuarantee",
        "GetCurrentProcessorNumber", "GetCurrentProcessorNumberEx", "GetActiveProcessorCount",
        "GetMaximumProcessorCount", "GetActiveProcessorGroupCount",
        "GetMaximumProcessorGroupCount", "GetThreadGroupAffinity", "SetThreadGroupAffinity",
        "GetLogicalProcessorInformationEx", "GetThreadIdealProcessorEx",
        "SetThreadIdealProcessorEx", "GetProductInfo", "GetPhysicallyInstalledSystemMemory",
        "GetLargePageMinimum", "GetSystemFileCacheSize", "SetSystemFileCacheSize",
        "GetProcessWorkingSetSizeEx", "SetProcessWorkingSetSizeEx", "VirtualAllocExNuma",
        "MapViewOfFileExNuma", "CreateFileMappingNumaA", "CreateFileMappingNumaW",
        "EnumSystemFirmwareTables", "GetSystemFirmwareTable", "GetFirmwareType",
        "SetProcessAffinityUpdateMode", "QueryProcessAffinityUpdateMode",
        "CreateBoundaryDescriptorA", "CreateBoundaryDescriptorW", "AddSIDToBoundaryDescriptor",
        "DeleteBoundaryDescriptor", "CreatePrivateNamespaceA", "CreatePrivateNamespaceW",
        "OpenPrivateNamespaceA", "OpenPrivateNamespaceW", "ClosePrivateNamespace",
        "AddDllDirectory", "RemoveDllDirectory", "SetDefaultDllDirectories",
        "SetSearchPathMode", "RaiseFailFastException", "PowerCreateRequest",
        "PowerSetRequest", "PowerClearRequest", "RegisterApplicationRestart",
        "UnregisterApplicationRestart", "RegisterApplicationRecoveryCallback",
        "UnregisterApplicationRecoveryCallback", "ApplicationRecoveryInProgress",
        "ApplicationRecoveryFinished", "GetApplicationRestartSettings",
        "GetApplicationRecoveryCallback", "WerRegisterFile", "WerUnregisterFile",
        "WerRegisterMemoryBlock", "WerUnregisterMemoryBlock", "WerSetFlags", "WerGetFlags",
        "EnumResourceTypesExA", "EnumResourceTypesExW", "EnumResourceNamesExA",
        "EnumResourceNamesExW", "EnumResourceLanguagesExA", "EnumResourceLanguagesExW",
        "GetCurrentConsoleFontEx", "SetCurrentConsoleFontEx", "GetConsoleScreenBufferInfoEx",
        "SetConsoleScreenBufferInfoEx", "GetConsoleHistoryInfo", "SetConsoleHistoryInfo",
        "GetConsoleOriginalTitleA", "GetConsoleOriginalTitleW", "GetCurrentPackageId",
        "GetPackageFullName", "LoadPackagedLibrary",
        // The psapi functions that Windows 7 moved into kernel32 (PSAPI_VERSION 2).
        "K32EnumProcesses", "K32EnumProcessModules", "K32EnumProcessModulesEx",
        "K32GetModuleBaseNameA", "K32GetModuleBaseNameW", "K32GetModuleFileNameExA",
        "K32GetModuleFileNameExW", "K32GetModuleInformation", "K32GetProcessMemoryInfo",
        "K32GetProcessImageFileNameA", "K32GetProcessImageFileNameW", "K32GetMappedFileNameA",
        "K32GetMappedFileNameW", "K32EnumDeviceDrivers", "K32GetDeviceDriverBaseNameA",
        "K32GetDeviceDriverBaseNameW", "K32GetDeviceDriverFileNameA",
        "K32GetDeviceDriverFileNameW", "K32GetPerformanceInfo", "K32EnumPageFilesA",
        "K32EnumPageFilesW", "K32EmptyWorkingSet", "K32InitializeProcessForWsWatch",
        "K32GetWsChanges", "K32GetWsChangesEx", "K32QueryWorkingSet", "K32QueryWorkingSetEx",
        // Locale names, Unicode normalisation and internationalised domain names.
        "LocaleNameToLCID", "LCIDToLocaleName", "GetLocaleInfoEx", "GetUserDefaultLocaleName",
        "GetSystemDefaultLocaleName", "IsValidLocaleName", "ResolveLocaleName",
        "EnumSystemLocalesEx", "CompareStringEx", "CompareStringOrdinal", "LCMapStringEx",
        "FindNLSString", "FindNLSStringEx", "GetNLSVersionEx", "IsNLSDefinedString",
        "GetDateFormatEx", "GetTimeFormatEx", "GetDurationFormat", "GetDurationFormatEx",
        "GetNumberFormatEx", "GetCurrencyFormatEx", "GetCalendarInfoEx",
        "EnumCalendarInfoExEx", "EnumDateFormatsExEx", "EnumTimeFormatsEx",
        "GetUserPreferredUILanguages", "GetSystemPreferredUILanguages",
        "GetThreadPreferredUILanguages", "SetThreadPreferredUILanguages",
        "GetProcessPreferredUILanguages", "SetProcessPreferredUILanguages", "GetFileMUIInfo",
        "GetFileMUIPath", "GetUILanguageInfo", "NormalizeString", "IsNormalizedString",
        "IdnToAscii", "IdnToUnicode", "IdnToNameprepUnicode", "GetStringScripts",
        "VerifyScripts"}},
      {"advapi32.dll",
       {"RegGetValueA", "RegGetValueW", "RegDeleteTreeA", "RegDeleteTreeW", "RegCopyTreeA",
        "RegCopyTreeW", "RegDeleteKeyExA", "RegDeleteKeyExW", "RegSetKeyValueA",
        "RegSetKeyValueW", "RegDeleteKeyValueA", "RegDeleteKeyValueW", "RegLoadMUIStringA",
        "RegLoadMUIStringW", "RegLoadAppKeyA", "RegLoadAppKeyW", "RegOpenKeyTransactedA",
        "RegOpenKeyTransactedW", "RegCreateKeyTransactedA", "RegCreateKeyTransactedW",
        "RegDeleteKeyTransactedA", "RegDeleteKeyTransactedW", "RegDisablePredefinedCacheEx",
        "RegDisableReflectionKey", "RegEnableReflectionKey", "RegQueryReflectionKey",
        "RegConnectRegistryExA", "RegConnectRegistryExW",
        // Event tracing of Vista.
        "EventRegister", "EventUnregister", "EventWrite", "EventWriteString",
        "EventWriteTransfer", "EventWriteEx", "EventEnabled", "EventProviderEnabled",
        "EventActivityIdControl", "EventSetInformation", "EnableTraceEx", "EnableTraceEx2",
        "TraceSetInformation", "TraceQueryInformation", "PerfStartProvider",
        "PerfStartProviderEx", "PerfStopProvider", "PerfCreateInstance", "PerfDeleteInstance",
        "PerfSetCounterSetInfo", "PerfSetCounterRefValue", "PerfSetULongCounterValue",
        "PerfSetULongLongCounterValue",
        // Security, services, shut-down.
        "AddMandatoryAce", "CreateProcessWithTokenW", "TreeResetNamedSecurityInfoA",
        "TreeResetNamedSecurityInfoW", "TreeSetNamedSecurityInfoA", "TreeSetNamedSecurityInfoW",
        "AuditQuerySystemPolicy", "AuditSetSystemPolicy", "CredFindBestCredentialA",
        "CredFindBestCredentialW", "CredIsProtectedA", "CredIsProtectedW", "CredProtectA",
        "CredProtectW", "CredUnprotectA", "CredUnprotectW", "NotifyServiceStatusChangeA",
        "NotifyServiceStatusChangeW", "ControlServiceExA", "ControlServiceExW",
        "InitiateShutdownA", "InitiateShutdownW", "OpenThreadWaitChainSession",
        "CloseThreadWaitChainSession", "GetThreadWaitChain",
        "EnumDynamicTimeZoneInformation"}},
      {"ws2_32.dll",
       {"inet_pton", "inet_ntop", "InetPtonW", "InetNtopW", "WSAPoll", "WSAConnectByNameA",
        "WSAConnectByNameW", "WSAConnectByList", "WSASendMsg", "GetAddrInfoExA",
        "GetAddrInfoExW", "FreeAddrInfoEx", "FreeAddrInfoExW", "SetAddrInfoExA",
        "SetAddrInfoExW", "GetAddrInfoExCancel", "GetAddrInfoExOverlappedResult",
        "WSAEnumNameSpaceProvidersExA", "WSAEnumNameSpaceProvidersExW",
        "WSASetSocketSecurity", "WSAQuerySocketSecurity", "WSASetSocketPeerTargetName",
        "WSADeleteSocketPeerTargetName", "WSAImpersonateSocketPeer", "WSARevertImpersonation",
        "WSCInstallProviderAndChains", "WSCGetApplicationCategory", "WSCSetApplicationCategory",
        "WSCGetProviderInfo", "WSCSetProviderInfo"}},
      {"iphlpapi.dll",
       {"GetIfTable2", "GetIfTable2Ex", "GetIfEntry2", "GetIfEntry2Ex", "FreeMibTable",
        "GetIpInterfaceTable", "GetIpInterfaceEntry", "SetIpInterfaceEntry",
        "InitializeIpInterfaceEntry", "GetUnicastIpAddressTable", "GetUnicastIpAddressEntry",
        "CreateUnicastIpAddressEntry", "DeleteUnicastIpAddressEntry",
        "SetUnicastIpAddressEntry", "InitializeUnicastIpAddressEntry",
        "GetAnycastIpAddressTable", "GetAnycastIpAddressEntry", "CreateAnycastIpAddressEntry",
        "DeleteAnycastIpAddressEntry", "GetMulticastIpAddressTable",
        "GetMulticastIpAddressEntry", "GetIpForwardTable2", "GetIpForwardEntry2",
        "CreateIpForwardEntry2", "DeleteIpForwardEntry2", "SetIpForwardEntry2",
        "InitializeIpForwardEntry", "GetBestRoute2", "GetIpNetTable2", "GetIpNetEntry2",
        "CreateIpNetEntry2", "DeleteIpNetEntry2", "SetIpNetEntry2", "FlushIpNetTable2",
        "ResolveIpNetEntry2", "GetIpPathTable", "GetIpPathEntry", "FlushIpPathTable",
        "NotifyIpInterfaceChange", "NotifyRouteChange2", "NotifyUnicastIpAddressChange",
        "NotifyStableUnicastIpAddressTable", "NotifyTeredoPortChange", "CancelMibChangeNotify2",
        "ConvertInterfaceLuidToIndex", "ConvertInterfaceIndexToLuid",
        "ConvertInterfaceLuidToNameA", "ConvertInterfaceLuidToNameW",
        "ConvertInterfaceNameToLuidA", "ConvertInterfaceNameToLuidW",
        "ConvertInterfaceLuidToGuid", "ConvertInterfaceGuidToLuid",
        "ConvertInterfaceAliasToLuid", "ConvertInterfaceLuidToAlias",
        "ConvertLengthToIpv4Mask", "ConvertIpv4MaskToLength", "if_nametoindex",
        "if_indextoname", "GetIfStackTable", "GetInvertedIfStackTable", "GetTeredoPort",
        "GetTcpTable2", "GetTcp6Table", "GetTcp6Table2", "GetUdp6Table",
        "GetPerTcpConnectionEStats", "SetPerTcpConnectionEStats", "GetPerTcp6ConnectionEStats",
        "SetPerTcp6ConnectionEStats", "CreateSortedAddressPairs", "ParseNetworkString",
        "CreatePersistentTcpPortReservation", "CreatePersistentUdpPortReservation",
        "DeletePersistentTcpPortReservation", "DeletePersistentUdpPortReservation",
        "LookupPersistentTcpPortReservation", "LookupPersistentUdpPortReservation"}},
      {"user32.dll",
       {"SetProcessDPIAware", "IsProcessDPIAware", "GetDpiForWindow", "GetDpiForSystem",
        "SetProcessDpiAwarenessContext", "SetThreadDpiAwarenessContext",
        "GetThreadDpiAwarenessContext", "GetWindowDpiAwarenessContext",
        "GetAwarenessFromDpiAwarenessContext", "AdjustWindowRectExForDpi",
        "GetSystemMetricsForDpi", "SystemParametersInfoForDpi", "EnableNonClientDpiScaling",
        "LogicalToPhysicalPoint", "PhysicalToLogicalPoint", "WindowFromPhysicalPoint",
        "LogicalToPhysicalPointForPerMonitorDPI", "PhysicalToLogicalPointForPerMonitorDPI",
        "AddClipboardFormatListener", "RemoveClipboardFormatListener",
        "GetUpdatedClipboardFormats", "ChangeWindowMessageFilter", "ChangeWindowMessageFilterEx",
        "ShutdownBlockReasonCreate", "ShutdownBlockReasonDestroy", "ShutdownBlockReasonQuery",
        "RegisterPowerSettingNotification", "UnregisterPowerSettingNotification",
        "RegisterSuspendResumeNotification", "UnregisterSuspendResumeNotification",
        "UpdateLayeredWindowIndirect", "GetWindowDisplayAffinity", "SetWindowDisplayAffinity",
        "CalculatePopupWindowPosition", "RegisterTouchWindow", "UnregisterTouchWindow",
        "IsTouchWindow", "GetTouchInputInfo", "CloseTouchInputHandle", "GetGestureInfo",
        "GetGestureConfig", "SetGestureConfig", "CloseGestureInfoHandle", "GetGestureExtraArgs",
        "GetDisplayConfigBufferSizes", "QueryDisplayConfig", "SetDisplayConfig",
        "DisplayConfigGetDeviceInfo", "DisplayConfigSetDeviceInfo", "GetPointerInfo",
        "GetPointerType", "EnableMouseInPointer", "SetCoalescableTimer", "IsImmersiveProcess",
        "SetDisplayAutoRotationPreferences"}},
      {"shell32.dll",
       {"SHGetKnownFolderPath", "SHGetKnownFolderIDList", "SHSetKnownFolderPath",
        "SHGetKnownFolderItem", "SHGetFolderPathEx", "SHCreateItemFromParsingName",
        "SHCreateItemFromIDList", "SHCreateItemFromRelativeName", "SHCreateItemInKnownFolder",
        "SHCreateItemWithParent", "SHCreateShellItemArray", "SHCreateShellItemArrayFromDataObject",
        "SHCreateShellItemArrayFromIDLists", "SHCreateShellItemArrayFromShellItem",
        "SHGetIDListFromObject", "SHGetNameFromIDList", "SHGetItemFromObject",
        "SHGetItemFromDataObject", "SHGetPathFromIDListEx", "SHBindToObject",
        "SHBindToFolderIDListParent", "SHBindToFolderIDListParentEx",
        "SHGetPropertyStoreFromParsingName", "SHGetPropertyStoreFromIDList",
        "SHGetPropertyStoreForWindow", "SHGetTemporaryPropertyForItem",
        "SHSetTemporaryPropertyForItem", "SHAddDefaultPropertiesByExt",
        "SHCreateDefaultPropertiesOp", "SHGetStockIconInfo", "SHEvaluateSystemCommandTemplate",
        "SHCreateAssociationRegistration", "SHAssocEnumHandlers",
        "SHAssocEnumHandlersForProtocolByApplication", "SHGetDriveMedia", "SHOpenWithDialog",
        "SHQueryUserNotificationState", "SHCreateDataObject", "SHCreateDefaultContextMenu",
        "SHCreateDefaultExtractIcon", "SHGetLocalizedName", "SHSetLocalizedName",
        "SHRemoveLocalizedName", "Shell_NotifyIconGetRect",
        "SetCurrentProcessExplicitAppUserModelID", "GetCurrentProcessExplicitAppUserModelID",
        "InitNetworkAddressControl"}},
      {"crypt32.dll",
       {"CryptProtectMemory", "CryptUnprotectMemory", "CryptHashCertificate2",
        "CryptImportPublicKeyInfoEx2", "CryptExportPublicKeyInfoFromBCryptKeyHandle",
        "CertSelectCertificateChains"}},
      {"comctl32.dll", {"TaskDialog", "TaskDialogIndirect", "LoadIconMetric", "LoadIconWithScaleDown"}},
      {"uxtheme.dll",
       {"BufferedPaintInit", "BufferedPaintUnInit", "BeginBufferedPaint", "EndBufferedPaint",
        "GetBufferedPaintBits", "GetBufferedPaintDC", "GetBufferedPaintTargetDC",
        "GetBufferedPaintTargetRect", "BufferedPaintClear", "BufferedPaintSetAlpha",
        "BeginBufferedAnimation", "EndBufferedAnimation", "BufferedPaintRenderAnimation",
        "BufferedPaintStopAllAnimations", "DrawThemeTextEx", "GetThemeBitmap", "GetThemeStream",
        "GetThemeTransitionDuration", "SetWindowThemeAttribute", "OpenThemeDataEx"}},
      // GDI+ 1.1 (Vista); XP has 1.0.
      {"gdiplus.dll",
       {"GdipCreateEffect", "GdipDeleteEffect", "GdipSetEffectParameters",
        "GdipGetEffectParameters", "GdipGetEffectParameterSize", "GdipBitmapApplyEffect",
        "GdipBitmapCreateApplyEffect", "GdipBitmapGetHistogram", "GdipBitmapGetHistogramSize",
        "GdipBitmapConvertFormat", "GdipDrawImageFX", "GdipImageSetAbort",
        "GdipInitializePalette"}},
      {"ole32.dll", {"CoGetApartmentType", "CoDisconnectContext"}},
      // XP's C runtime has neither the checked ("_s") functions nor 64-bit stream seeking.
      {"msvcrt.dll",
       {"_fseeki64", "_ftelli64", "_get_errno", "_set_errno", "memcpy_s", "memmove_s",
        "strcpy_s", "strncpy_s", "strcat_s", "strncat_s", "wcscpy_s", "wcsncpy_s", "wcscat_s",
        "wcsncat_s", "sprintf_s", "swprintf_s", "_snprintf_s", "_snwprintf_s", "vsprintf_s",
        "vswprintf_s", "_vsnprintf_s", "_vsnwprintf_s", "sscanf_s", "swscanf_s", "fopen_s",
        "_wfopen_s", "freopen_s", "strerror_s", "_strerror_s", "_wcserror_s", "strtok_s",
        "wcstok_s", "_itoa_s", "_itow_s", "_ltoa_s", "_ultoa_s", "_i64toa_s", "_ui64toa_s",
        "_gmtime64_s", "_localtime64_s", "_gmtime32_s", "_localtime32_s", "_ctime64_s",
        "asctime_s", "_wasctime_s", "qsort_s", "bsearch_s", "_dupenv_s", "_wdupenv_s",
        "getenv_s", "_wgetenv_s", "mbstowcs_s", "wcstombs_s", "_splitpath_s", "_wsplitpath_s",
        "_makepath_s", "_wmakepath_s", "_strlwr_s", "_strupr_s", "_wcslwr_s", "_wcsupr_s",
        "tmpfile_s", "tmpnam_s", "_sopen_s", "_wsopen_s"}},
  };
  // The reference stays valid for the program's lifetime because it points at the static above.
  return table;
}

// Lowercases byte by byte. Under the default C locale only A to Z change, so other bytes,
// including those of non-ASCII names, pass through unchanged.
std::string lowerCase(std::string_view text) {
  // The view is copied into a new string, so the caller's text is never changed.
  std::string lower(text);
  // Each char is taken as unsigned char before std::tolower, because passing a negative char value
  // to it is undefined behaviour.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // "KERNEL32.dll" comes back as "kernel32.dll", which is how the tables spell it.
  return lower;
}

// Expects an already lowercased name; isNewerThanXp passes it lowercased.
bool isDllNewerThanXp(const std::string& dll) {
  // Entries are checked in list order, and the first match ends the search.
  for (std::string_view entry : DLLS_NEWER_THAN_XP) {
    // A trailing "*" turns the entry into a prefix; only the two "-ms-win-" API set families use
    // it.
    if (entry.back() == '*') {
      // Compares the name's first characters with the entry minus its "*".
      // "api-ms-win-core-synch-l1-2-0.dll" starts with the 11 characters "api-ms-win-" and
      // matches. A name shorter than the prefix compares unequal, and the bare prefix with nothing
      // after it also matches.
      if (dll.compare(0, entry.size() - 1, entry.substr(0, entry.size() - 1)) == 0) return true;
    } else if (dll == entry) {
      // Entries without "*" must equal the whole name, ".dll" included, so "kernelbase" alone does
      // not match "kernelbase.dll".
      return true;
    }
  }
  // False here means only that the DLL exists on XP SP3; single functions of it may still be
  // newer.
  return false;
}

}  // namespace

// The DLL name is matched in any case and the function name only in its exact case.
// ("KERNEL32.dll", "GetTickCount64") gives true through the kernel32 row, ("kernel32.dll",
// "gettickcount64") gives false, and ("kernel32.dll", "GetProcessId") gives false because that
// function is left out of the table.
bool isNewerThanXp(std::string_view dll, std::string_view function) {
  // Lowercased once here, so both tables can hold only lowercase DLL names.
  const std::string lowerDll = lowerCase(dll);
  // A DLL that XP lacks makes every function of it newer, so the function argument is not looked
  // at.
  if (isDllNewerThanXp(lowerDll)) return true;
  // An empty function means the question is only about the DLL, which XP has, so the answer is
  // false.
  if (function.empty()) return false;
  // Every row is visited, so if the same DLL appeared in two rows, both would be searched.
  for (const LaterFunctions& entry : laterFunctions()) {
    // Rows for other DLLs are skipped: the same function name under a DLL without a row, such as
    // "inet_pton" from a DLL other than ws2_32.dll, gives false.
    if (lowerDll != entry.dll) continue;
    // Linear search by name; a function is newer only if it is listed under its own DLL.
    for (const char* name : entry.functions)
      if (function == name) return true;
  }
  // Reached for XP DLLs whose function is not listed, or that have no row at all, such as
  // "gdi32.dll".
  return false;
}

}  // namespace startup
