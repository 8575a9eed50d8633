// The message catalogue of the text domain "ombrix".
#pragma once

#include <libintl.h>
#include <locale.h>

#define OMBRIX_DOMAIN "ombrix"
// The build may name another directory (the OMBRIX_LOCALEDIR setting).
#ifndef OMBRIX_LOCALEDIR
#define OMBRIX_LOCALEDIR "/usr/local/share/locale"
#endif

// The customary gettext shorthand.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
inline const char* _(const char* text) {
    return dcgettext(OMBRIX_DOMAIN, text, LC_MESSAGES);
}
#define N_(text) text
