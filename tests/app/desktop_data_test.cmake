# Where the installation registers the program with the desktop, for prefixes and environments
# (cmake -DSOURCE_DIR=<source> -P desktop_data_test.cmake; a wrong answer fails the run).
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/desktop_data.cmake)

# prefix | choice | XDG_DATA_DIRS | HOME | XDG_DATA_HOME | expected
set(cases
    # The default search path holds /usr/local/share and /usr/share.
    "/opt/mkestra|auto||/home/ann||/usr/local/share"
    "/usr/local|auto||/home/ann||"
    "/usr|auto||/home/ann||"
    "/usr/local/|auto||/home/ann||"
    # A session's own search path counts, with or without trailing slashes.
    "/opt/mkestra|auto|/usr/share/:/opt/mkestra/share/|/home/ann||"
    "/opt/mkestra|auto|/usr/share:/var/lib/flatpak/exports/share|/home/ann||/usr/local/share"
    # A prefix in the home folder registers in the user's data folder, needing no root.
    "/home/ann/mkestra|auto||/home/ann||/home/ann/.local/share"
    "/home/ann/mkestra|auto||/home/ann/|/home/ann/data|/home/ann/data"
    "/home/ann/.local|auto||/home/ann||"
    # A neighbour whose name starts like the home folder is not inside it.
    "/home/anna/mkestra|auto||/home/ann||/usr/local/share"
    # Root's home "/" would make every prefix a home prefix.
    "/opt/mkestra|auto||/||/usr/local/share"
    # A folder chosen by hand wins; the prefix's own share folder means nothing extra.
    "/opt/mkestra|/srv/desktop/|/opt/mkestra/share|/home/ann||/srv/desktop"
    "/opt/mkestra|/opt/mkestra/share||/home/ann||"
    "/opt/mkestra|||/home/ann||")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 prefix)
  list(GET fields 1 choice)
  list(GET fields 2 data_dirs)
  list(GET fields 3 home)
  list(GET fields 4 data_home)
  list(GET fields 5 expected)
  mkestra_desktop_data(folder "${prefix}" "${choice}" "${data_dirs}" "${home}" "${data_home}")
  if(NOT folder STREQUAL expected)
    message(SEND_ERROR "${case}: got \"${folder}\"")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} cases failed")
endif()
