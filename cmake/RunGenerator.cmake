# Runs a content tool of the build and shows one line for its run:
#   cmake -DTOOL=<program> -DOUT=<folder> -DLISTING=<file> -DROOT=<build folder> -P RunGenerator.cmake
# The tool writes below OUT and lists what it wrote, one file a line: the list goes to LISTING,
# and the build shows how many files the tool wrote and where the list is (below ROOT). What the
# tool says on its error output reaches the terminal as it is; a tool that fails shows its list too
# and fails the build.
execute_process(COMMAND ${TOOL} ${OUT} OUTPUT_VARIABLE listing RESULT_VARIABLE result)
file(WRITE ${LISTING} "${listing}")
get_filename_component(tool_name ${TOOL} NAME)
if(NOT result EQUAL 0)
  message("${listing}")
  message(FATAL_ERROR "${tool_name} failed (${result}): see its messages above")
endif()
string(REGEX MATCHALL "\n" lines "${listing}")
list(LENGTH lines count)
set(files "files")
if(count EQUAL 1)
  set(files "file")
endif()
file(RELATIVE_PATH shown ${ROOT} ${LISTING})
message("${tool_name} wrote ${count} ${files}, listed in ${shown}")
