# The outside addresses and credit texts of the program, in one place. Set them at
# configure time (cmake -DMAMEDOT_FONT_SERVER_URL=...); the code reads them only
# through the generated header mamedot/settings.h (target mamedot_settings).
set(MAMEDOT_FONT_SERVER_URL "." CACHE STRING
    "FontServerUrl: scheme and host that publish the web font files (the page appends /ij/font/)")
set(MAMEDOT_FONT_DOWNLOAD_URL "./ij/font/index.html" CACHE STRING
    "FontDownloadUrl: page from which the display font can be downloaded")
set(MAMEDOT_DEVICE_SITE_URL "https://ichigojam.net/" CACHE STRING
    "DeviceSiteUrl: the device maker's web site")
set(MAMEDOT_DEVICE_CREDIT_TEXT "IchigoJam font: MIT License, © 2014-2024 the IchigoJam authors" CACHE STRING
    "DeviceCreditText: licence credit for the device's glyph designs")
set(MAMEDOT_FONT_MAKER_SITE_URL "./ij/font/index.html" CACHE STRING
    "FontMakerSiteUrl: the font maker's site (this project)")
set(MAMEDOT_FONT_MAKER_CREDIT_TEXT "Mamedot font: made by the Mamedot project from the IchigoJam glyphs, MIT License" CACHE STRING
    "FontMakerCreditText: licence credit for the font")
set(MAMEDOT_FONT_PAGE_URL "" CACHE STRING
    "FontPageUrl: the font information page; empty means the page installed with the program")
set(MAMEDOT_GLYPH_ATTRIBUTION "MIT © IchigoJam" CACHE STRING
    "Attribution of the glyph set in the character picker (licence and holder; its label is 100 px wide)")

configure_file(${CMAKE_CURRENT_LIST_DIR}/settings.h.in
               ${CMAKE_BINARY_DIR}/generated/mamedot/settings.h @ONLY)
add_library(mamedot_settings INTERFACE)
target_include_directories(mamedot_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
