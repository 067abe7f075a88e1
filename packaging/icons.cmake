# SPDX-License-Identifier: GPL-2.0-or-later
# Renders resources/quindara.svg at the hicolor sizes. Included by the windows library, whose resource embeds the
# PNGs as the window icon, so the rules that make them sit in the same directory as the one that reads them;
# packaging/ installs the same files through the global property QUINDARA_ICON_PNGS.
find_program(QUINDARA_RSVG_CONVERT rsvg-convert REQUIRED)
set(QUINDARA_ICON_SVG "${PROJECT_SOURCE_DIR}/resources/quindara.svg")
set(QUINDARA_ICON_DIR "${PROJECT_BINARY_DIR}/icons")
set(QUINDARA_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256)
  set(png "${QUINDARA_ICON_DIR}/quindara-${size}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QUINDARA_ICON_DIR}"
    COMMAND "${QUINDARA_RSVG_CONVERT}" --width ${size} --height ${size} --output "${png}" "${QUINDARA_ICON_SVG}"
    DEPENDS "${QUINDARA_ICON_SVG}"
    VERBATIM)
  list(APPEND QUINDARA_ICON_PNGS "${png}")
endforeach()
set_property(GLOBAL PROPERTY QUINDARA_ICON_PNGS "${QUINDARA_ICON_PNGS}")
