# Runs at installation: refreshes the desktop's caches in each data folder that received the
# program's entry, icon and file type (MKESTRA_DESKTOP_DATA_FOLDERS; empty items are skipped).
# A tool that is missing or fails leaves its cache as it was and only warns: the files are in
# place, and the desktop reads them at its next start.
function(refresh tool)
  find_program(tool_path ${tool} NO_CACHE)
  if(NOT tool_path)
    message(WARNING "${tool} is missing: its cache is not refreshed")
    return()
  endif()
  execute_process(COMMAND ${tool_path} ${ARGN} RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(WARNING "${tool} ${ARGN}: ${error}")
  endif()
endfunction()

foreach(folder IN LISTS MKESTRA_DESKTOP_DATA_FOLDERS)
  set(data "$ENV{DESTDIR}${folder}")
  refresh(update-mime-database "${data}/mime")
  refresh(update-desktop-database -q "${data}/applications")
  # Without a cache the icon theme reads the folder itself; a stale one would hide the icon.
  if(EXISTS "${data}/icons/hicolor/icon-theme.cache")
    refresh(gtk-update-icon-cache -q -t -f "${data}/icons/hicolor")
  endif()
endforeach()
