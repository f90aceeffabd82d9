# Writes the udev rule and the metainfo's device list from the hardware IDs config.ini lists.
# cmake -DCONFIG=<config.ini> -DRULES=<out .rules> [-DMETAINFO_IN=<template> -DMETAINFO=<out>]
#       -P device_files.cmake
#
# The IDs are read as the programs read them: section IncludeHIDDeviceList, id1 to id101, up to
# the first missing or empty one. While the shipped file keeps that list commented out (the
# programs then take every device with the configuration collection), its commented entries name
# the mouse. Only IDs with a vendor and a product become rules: udev cannot pick a device by HID
# usage, and a rule for every hidraw node would open keyboards to every logged-in user.
cmake_minimum_required(VERSION 3.25)

# The IncludeHIDDeviceList entries of the given lines, in the programs' order.
function(zor_include_list lines out)
  set(section "")
  set(keys "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^\\[([^]]*)\\]")
      string(STRIP "${CMAKE_MATCH_1}" section)
      string(TOLOWER "${section}" section)
    elseif(section STREQUAL "includehiddevicelist" AND line MATCHES "^([^=]+)=(.*)$")
      string(STRIP "${CMAKE_MATCH_1}" key)
      string(TOLOWER "${key}" key)
      string(STRIP "${CMAKE_MATCH_2}" value)
      if(NOT DEFINED value_${key})  # the first of a repeated key counts
        set(value_${key} "${value}")
      endif()
    endif()
  endforeach()
  set(ids "")
  foreach(i RANGE 1 101)
    if(NOT DEFINED value_id${i} OR "${value_id${i}}" STREQUAL "")
      break()
    endif()
    list(APPEND ids "${value_id${i}}")
  endforeach()
  set(${out} "${ids}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED CONFIG OR NOT DEFINED RULES)
  message(FATAL_ERROR "usage: cmake -DCONFIG=<config.ini> -DRULES=<out> -P device_files.cmake")
endif()
# ';' would split a line as a list element: it is held as "\x01" while the lines are lists.
file(READ "${CONFIG}" text)
string(ASCII 1 semicolon)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(active "${lines}")
list(FILTER active EXCLUDE REGEX "^[ \t]*${semicolon}")
zor_include_list("${active}" ids)
if(ids STREQUAL "")
  list(TRANSFORM lines REPLACE "^[ \t]*${semicolon}[ \t]*" "")
  zor_include_list("${lines}" ids)
endif()

set(rules "")
set(modaliases "")
foreach(id IN LISTS ids)
  string(REPLACE "${semicolon}" ";" id "${id}")
  string(TOUPPER "${id}" upper)
  if(NOT upper MATCHES "^HID\\\\VID_([0-9A-F][0-9A-F][0-9A-F][0-9A-F])&PID_([0-9A-F][0-9A-F][0-9A-F][0-9A-F])(&REV_[0-9A-F]+)?(&MI_([0-9A-F][0-9A-F]))?(&|$)")
    message(STATUS "${CONFIG}: ${id} names no USB vendor and product; no rule for it")
    continue()
  endif()
  set(vid "${CMAKE_MATCH_1}")
  set(pid "${CMAKE_MATCH_2}")
  set(interface "${CMAKE_MATCH_5}")
  list(APPEND modaliases "usb:v${vid}p${pid}d*")
  string(TOLOWER "${vid}" vid)
  string(TOLOWER "${pid}" pid)
  set(device "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"${vid}\", ATTRS{idProduct}==\"${pid}\"")
  if(interface STREQUAL "")
    list(APPEND rules "${device}, TAG+=\"uaccess\"")
  else()
    # The vendor and the interface number are attributes of two different parents, and udev
    # matches all ATTRS of a rule on one parent: usb_id gives the interface number instead.
    list(APPEND rules "${device}, IMPORT{builtin}=\"usb_id\""
         "${device}, ENV{ID_USB_INTERFACE_NUM}==\"${interface}\", TAG+=\"uaccess\"")
  endif()
endforeach()
list(REMOVE_DUPLICATES rules)
list(REMOVE_DUPLICATES modaliases)
if(rules STREQUAL "")
  message(FATAL_ERROR "${CONFIG} lists no hardware ID with a USB vendor and product")
endif()

list(JOIN rules "\n" body)
file(WRITE "${RULES}"
     "# Generated from config.ini: read and write access for the logged-in user to the\n"
     "# mouse's configuration interface. Replug the mouse after installing.\n"
     "${body}\n")

if(DEFINED METAINFO)
  set(ZOR_MODALIASES "")
  foreach(alias IN LISTS modaliases)
    string(APPEND ZOR_MODALIASES "    <modalias>${alias}</modalias>\n")
  endforeach()
  configure_file("${METAINFO_IN}" "${METAINFO}" @ONLY)
endif()
