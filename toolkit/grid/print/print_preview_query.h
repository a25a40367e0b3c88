// The printing library's answer to the menu bar's CExtPrintPreviewQuery
// (toolkit/toolbar/print_preview_query.h): a print preview shows in a frame
// while a visible preview container (CExtPPVW_ContainerWnd) is one of the
// frame's descendants. InstallPrintPreviewQuery installs it
// (InstallToolkitServices calls it).
#pragma once

void InstallPrintPreviewQuery();
