// The tool bars' answers to the questions of lower subsystems: the popup
// menus end every bar's tracking through them, the docking core asks them to
// end tracking, re-lay a tool bar out and for a tool bar's flags.
// InstallToolBarServices() installs them (called by InstallToolkitServices).
#pragma once

void InstallToolBarServices();
