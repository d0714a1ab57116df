# Read by cpack before it installs and strips the files it packs: settles the
# one time of the package and puts it into SOURCE_DATE_EPOCH for all that
# follows. The strip of a Windows program writes that time into the
# program's header (else it writes the time of the strip), and
# stamp_package.cmake gives it to every entry of the package.
#
# SOURCE_DATE_EPOCH when it is set; else the date of the newest entry of
# debian/changelog, as Debian's own tools take it, so that a source export
# without .git (a release tarball) packages as well as a clone and gives the
# same package.
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: $ENV{SOURCE_DATE_EPOCH}")
  endif()
  return()
endif()

set(changelog ${CPACK_ZENK_SOURCE_DIR}/debian/changelog)
if(NOT EXISTS ${changelog})
  message(FATAL_ERROR "no SOURCE_DATE_EPOCH and no ${changelog} to take the time from")
endif()
# The trailer line of the first entry:
#  -- Maintainer <address>  Sun, 13 Dec 2026 00:00:00 +0000
file(STRINGS ${changelog} trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
set(date_pattern
    "  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
if(NOT trailer MATCHES "${date_pattern}")
  message(FATAL_ERROR "no date in the newest entry of ${changelog}: '${trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
set(month_name ${CMAKE_MATCH_2})
set(year ${CMAKE_MATCH_3})
set(time_of_day "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
set(zone "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${month_name} month)
if(month LESS 0)
  message(FATAL_ERROR "no month '${month_name}' in the newest entry of ${changelog}")
endif()
math(EXPR month "${month} + 1")
# Days since 1970-01-01 of the civil date, counted from March so that the
# leap day ends the year.
if(month LESS_EQUAL 2)
  math(EXPR year "${year} - 1")
endif()
math(EXPR era "${year} / 400")
math(EXPR year_of_era "${year} - ${era} * 400")
math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
math(EXPR day_of_era
     "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
# A zone east of Greenwich (+0100) is ahead of UTC: its time less the offset.
math(EXPR epoch "${days} * 86400 + ${time_of_day} - ${zone}")
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
