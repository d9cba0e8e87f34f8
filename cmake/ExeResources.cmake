# The resources of Zephandrel.exe: icon group 1 with its nine images (ids 30001..30009) and the
# version block, and nothing else.
#
# windres cannot write them as they must be: its ICON statement numbers the images 1..n, and its
# VERSIONINFO statement leaves the padding after the last string out of the block lengths. So the
# build writes all three as raw data into a generated resource script, from assets/zephandrel.ico
# and the version values below, and windres only copies the bytes. The cross build has no host
# compiler, so the generator is this file itself, run as a CMake script:
#   cmake -DICON=<icon file> -DTEMPLATE=<rc template> -DOUTPUT=<rc file> -P ExeResources.cmake
#
# zeph_exe_resources(<target>) compiles that script and links it into <target>.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(ZEPH_EXE_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
  get_filename_component(ZEPH_EXE_RESOURCES_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

  function(zeph_exe_resources target)
    set(icon ${ZEPH_ASSETS_DIR}/zephandrel.ico)
    set(template ${ZEPH_EXE_RESOURCES_ROOT}/assets/Zephandrel.rc.in)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/Zephandrel.rc)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/Zephandrel.rc.o)
    set(windres ${CMAKE_RC_COMPILER})
    if(NOT windres)
      set(windres i686-w64-mingw32-windres)
    endif()
    add_custom_command(
      OUTPUT ${rc}
      COMMAND ${CMAKE_COMMAND} -DICON=${icon} -DTEMPLATE=${template} -DOUTPUT=${rc}
              -P ${ZEPH_EXE_RESOURCES_SCRIPT}
      DEPENDS ${icon} ${template} ${ZEPH_EXE_RESOURCES_SCRIPT}
      COMMENT "Generating the resource script of ${target}"
      VERBATIM)
    # Compiled here rather than as an RC source, so the target's directory needs no RC language.
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${windres} --input-format=rc --output-format=coff -i ${rc} -o ${object}
      DEPENDS ${rc}
      COMMENT "Compiling the resources of ${target}"
      VERBATIM)
    set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    target_sources(${target} PRIVATE ${object})
  endfunction()
  return()
endif()

# ---- Script mode: write the resource script. ----

cmake_minimum_required(VERSION 3.20)

foreach(var ICON TEMPLATE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ExeResources.cmake: -D${var}=... is missing")
  endif()
endforeach()

# Values of n bytes as little-endian hex digits.
function(zeph_le out value bytes)
  math(EXPR hex "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  math(EXPR digits "${bytes} * 2")
  string(LENGTH "${hex}" length)
  while(length LESS digits)
    string(PREPEND hex "0")
    math(EXPR length "${length} + 1")
  endwhile()
  string(REGEX REPLACE "(..)" "\\1;" pairs "${hex}")
  list(REVERSE pairs)
  string(JOIN "" le ${pairs})
  set(${out} "${le}" PARENT_SCOPE)
endfunction()

# A little-endian value read from hex digits at a byte offset.
function(zeph_read out hex offset bytes)
  math(EXPR start "${offset} * 2")
  math(EXPR digits "${bytes} * 2")
  string(SUBSTRING "${hex}" ${start} ${digits} le)
  string(REGEX REPLACE "(..)" "\\1;" pairs "${le}")
  list(REVERSE pairs)
  string(JOIN "" be ${pairs})
  math(EXPR value "0x${be}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Zero bytes up to the next 32-bit boundary, as the version block aligns every key, value and child.
function(zeph_pad var)
  set(hex "${${var}}")
  string(LENGTH "${hex}" length)
  math(EXPR rest "(${length} / 2) % 4")
  while(NOT rest EQUAL 0)
    string(APPEND hex "00")
    math(EXPR rest "(${rest} + 1) % 4")
  endwhile()
  set(${var} "${hex}" PARENT_SCOPE)
endfunction()

# Zero-terminated UTF-16LE of an ASCII text.
function(zeph_utf16 out text)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
  set(${out} "${hex}0000" PARENT_SCOPE)
endfunction()

# One node of the version block: wLength, wValueLength, wType, key, value, children.
# A leaf's wLength ends with its value; a node with children counts them each padded to
# 32 bits, the last one included, so the block ends on a 32-bit boundary.
function(zeph_version_node out key type value value_length)
  zeph_le(hex ${value_length} 2)
  zeph_le(type_hex ${type} 2)
  zeph_utf16(key_hex "${key}")
  set(hex "0000${hex}${type_hex}${key_hex}")
  zeph_pad(hex)
  string(APPEND hex "${value}")
  foreach(child ${ARGN})
    zeph_pad(hex)
    string(APPEND hex "${child}")
    zeph_pad(hex)
  endforeach()
  string(LENGTH "${hex}" length)
  math(EXPR length "${length} / 2")
  zeph_le(length_hex ${length} 2)
  string(SUBSTRING "${hex}" 4 -1 hex)
  set(${out} "${length_hex}${hex}" PARENT_SCOPE)
endfunction()

function(zeph_version_string out key text)
  zeph_utf16(value "${text}")
  string(LENGTH "${value}" length)
  math(EXPR chars "${length} / 4")  # in WCHARs, the terminator included
  zeph_version_node(node "${key}" 1 "${value}" ${chars})
  set(${out} "${node}" PARENT_SCOPE)
endfunction()

# Hex digits as the comma-separated 16-bit words of a windres raw data block, 16 to a line.
function(zeph_rc_words out hex)
  string(LENGTH "${hex}" length)
  math(EXPR odd "${length} % 4")
  if(NOT odd EQUAL 0)
    message(FATAL_ERROR "ExeResources.cmake: a resource of odd length cannot be written as words")
  endif()
  string(REGEX REPLACE "(..)(..)" "0x\\2\\1, " words "${hex}")
  string(REPEAT "0x...., " 16 line)  # CMake's regular expressions have no {n}
  string(REGEX REPLACE "(${line})" "\\1\n  " words "${words}")
  string(REPLACE ", \n" ",\n" words "${words}")
  string(REGEX REPLACE "[ ,\n]+$" "" words "${words}")
  set(${out} "  ${words}" PARENT_SCOPE)
endfunction()

# ---- The icon: group 1 and images 30001.. taken from the icon file's directory, in its order. ----

file(READ "${ICON}" icon HEX)
string(LENGTH "${icon}" icon_length)
math(EXPR icon_size "${icon_length} / 2")
if(icon_size LESS 6)
  message(FATAL_ERROR "${ICON} is not an icon file")
endif()
zeph_read(reserved "${icon}" 0 2)
zeph_read(kind "${icon}" 2 2)
zeph_read(count "${icon}" 4 2)
math(EXPR directory_end "6 + 16 * ${count}")
if(NOT reserved EQUAL 0 OR NOT kind EQUAL 1 OR count EQUAL 0 OR icon_size LESS directory_end)
  message(FATAL_ERROR "${ICON} is not an icon file")
endif()

zeph_le(group "0" 2)
zeph_le(hex 1 2)
string(APPEND group "${hex}")
zeph_le(hex ${count} 2)
string(APPEND group "${hex}")
set(ICON_IMAGES "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  math(EXPR entry "6 + 16 * ${i}")
  math(EXPR id "30001 + ${i}")
  # Width, height, colour count, reserved, planes and bit count (8 bytes), byte count (4 bytes),
  # then the image's id in place of the file offset.
  math(EXPR start "${entry} * 2")
  string(SUBSTRING "${icon}" ${start} 24 fields)
  zeph_le(id_hex ${id} 2)
  string(APPEND group "${fields}${id_hex}")
  math(EXPR bytes_at "${entry} + 8")
  math(EXPR offset_at "${entry} + 12")
  zeph_read(bytes "${icon}" ${bytes_at} 4)
  zeph_read(offset "${icon}" ${offset_at} 4)
  math(EXPR end "${offset} + ${bytes}")
  if(end GREATER icon_size)
    message(FATAL_ERROR "${ICON}: image ${id} lies outside the file")
  endif()
  math(EXPR start "${offset} * 2")
  math(EXPR digits "${bytes} * 2")
  string(SUBSTRING "${icon}" ${start} ${digits} image)
  zeph_rc_words(words "${image}")
  string(APPEND ICON_IMAGES "${id} 3\n{\n${words}\n}\n")
endforeach()
zeph_rc_words(ICON_GROUP "${group}")

# ---- The version block. ----

set(signature 0xFEEF04BD)
set(struct_version 0x00010000)
set(version_ms 0x00010000)  # 1.0
set(version_ls 0x00000000)  # .0.0
set(file_flags_mask 0)
set(file_flags 0)
set(file_os 4)              # VOS__WINDOWS32
set(file_type 1)            # VFT_APP
set(file_subtype 0)
set(fixed "")
foreach(value ${signature} ${struct_version} ${version_ms} ${version_ls} ${version_ms} ${version_ls}
              ${file_flags_mask} ${file_flags} ${file_os} ${file_type} ${file_subtype} 0 0)
  zeph_le(hex ${value} 4)
  string(APPEND fixed "${hex}")
endforeach()

zeph_le(language 0x0409 2)
zeph_le(codepage 1200 2)
zeph_version_node(translation "Translation" 0 "${language}${codepage}" 4)
zeph_version_node(var_file_info "VarFileInfo" 1 "" 0 "${translation}")

set(strings "")
foreach(pair "ProductName=Zephandrel" "FileVersion=1.00" "ProductVersion=1.00"
             "InternalName=Zephandrel" "OriginalFilename=Zephandrel.exe")
  string(REGEX MATCH "^([^=]*)=(.*)$" unused "${pair}")
  zeph_version_string(node "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  list(APPEND strings "${node}")
endforeach()
zeph_version_node(string_table "040904B0" 1 "" 0 ${strings})
zeph_version_node(string_file_info "StringFileInfo" 1 "" 0 "${string_table}")

# The version block holds VarFileInfo first and StringFileInfo second.
zeph_version_node(version "VS_VERSION_INFO" 0 "${fixed}" 52 "${var_file_info}" "${string_file_info}")
zeph_rc_words(VERSION_INFO "${version}")

# Written every time, so the file is never older than what it was made from.
file(READ "${TEMPLATE}" template)
string(CONFIGURE "${template}" rc @ONLY)
file(WRITE "${OUTPUT}" "${rc}")
