# Header-only libraries from Debian's packages. The cross build must not see
# /usr/include as a whole (it holds the Linux C library), so only the two
# library folders are copied into the build tree and put on the include path.
foreach(dir nlohmann CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: install nlohmann-json3-dev and libcli11-dev")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${CMAKE_BINARY_DIR}/third_party/include)
endforeach()

add_library(korvo_third_party INTERFACE)
target_include_directories(korvo_third_party SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/third_party/include)
