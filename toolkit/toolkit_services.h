// The services the toolkit's later libraries provide to the earlier ones
// (the popup menus to the frames, dialogs and controls; the scroll containers
// to the skinned non-client scroll bars, the message box to the frame's
// controls), installed together. A program calls
// InstallToolkitServices once at start-up, before it creates its windows;
// CExtServices::Dump lists what is installed.
#pragma once

void InstallToolkitServices();
