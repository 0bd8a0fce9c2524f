# Copies the licence texts of what the program folder carries into its
# docs/license/ at build time, from the system's own package documentation,
# so that no third-party text lives in the sources. Run with
#   cmake -DDESTINATION=<folder> -DCOMPONENTS=<name=package;...> -DDATA_NOTES=<file;...> -P CopyLicenseTexts.cmake
# A package may be given as a pattern (libogre1.12*). Each component's Debian copyright file becomes <name>.txt; the common
# licence texts those files refer to are copied beside them, and the data
# notes (sources and terms of the bundled tables and images) are copied as
# they are. A component whose package is not installed is an error: the
# folder would otherwise ship without its licence.
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY "${DESTINATION}/common-licenses")
set(referenced "")
foreach(component IN LISTS COMPONENTS)
  string(REPLACE "=" ";" pair "${component}")
  list(GET pair 0 name)
  list(GET pair 1 package)
  # The package name may end in a pattern: library packages carry their
  # version in the name.
  file(GLOB sources "/usr/share/doc/${package}/copyright")
  if(NOT sources)
    message(FATAL_ERROR "No licence text for ${name}: /usr/share/doc/${package}/copyright is missing")
  endif()
  list(GET sources 0 source)
  configure_file("${source}" "${DESTINATION}/${name}.txt" COPYONLY)
  file(READ "${source}" text)
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]+" found "${text}")
  list(APPEND referenced ${found})
endforeach()
list(REMOVE_DUPLICATES referenced)
foreach(licence IN LISTS referenced)
  string(REGEX REPLACE "[.]$" "" licence "${licence}")
  if(EXISTS "${licence}" AND NOT IS_DIRECTORY "${licence}")
    get_filename_component(base "${licence}" NAME)
    configure_file("${licence}" "${DESTINATION}/common-licenses/${base}.txt" COPYONLY)
  endif()
endforeach()
foreach(note IN LISTS DATA_NOTES)
  string(REPLACE "=" ";" pair "${note}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  configure_file("${source}" "${DESTINATION}/${name}" COPYONLY)
endforeach()
