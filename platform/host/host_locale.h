// The user's default locale: on Windows a locale identifier (GetUserDefaultLCID); here the
// locale that the process's environment names.
#pragma once

// The POSIX name of the user's locale as the environment gives it (LC_ALL, then LC_MESSAGES,
// then LANG, the first that is set and not empty), such as "fr_FR.UTF-8"; "en_US" when none is
// set or the one set is the C or POSIX locale. The text stays valid until the environment
// changes.
const char *HostUserDefaultLocaleName(void);
