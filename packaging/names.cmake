# The names the packages give the program and its makers, for what makes the
# packages (Packaging.cmake, the Windows installer) and what describes them
# to a package manager (packaging/winget/, packaging/scoop/): stated once,
# so that a manifest claims what the installer writes. Included at configure
# time and by those scripts.
include_guard(GLOBAL)

# Who makes it, as packages and Windows' Properties name the vendor.
set(christmas_day_vendor "the christmas_day authors")
# The Windows installer's: the name of the Start-menu shortcut, the entry's
# name in Settings > Apps, and the entry's key under
# HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall (no version in
# it, so that a newer version installs over an older one).
set(christmas_day_shortcut_name "Giorno di Natale")
set(christmas_day_windows_entry "${christmas_day_shortcut_name} (christmas_day)")
set(christmas_day_windows_key christmas_day)
