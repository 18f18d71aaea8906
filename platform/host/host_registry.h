// The registry store: keys in a tree, each holding named values with a type number and bytes.
// It lives in one SQLite file per user, so that settings survive the engine and several engine
// processes may share them. Key paths are UTF-8 names joined by "\", the first being the root;
// names compare caselessly (by Unicode's simple case mapping) and keep the case they were made
// with. Values are stored as the caller hands them: the type number and the bytes, untouched.
// Every change is one transaction. A file that is not a database or is damaged gives an
// input/output error, never a crash. Every function that answers false (or null) leaves the
// system's code in the last error (host_errors.h): a missing key or value is "not found".
#pragma once

#include <cstddef>
#include <cstdint>

struct HostRegistry;

// The store's file when no other is named: registry.db in the folder "vantrel" of
// $XDG_CONFIG_HOME, else of ~/.config. A block freed with std::free.
[[nodiscard]] bool HostRegistryGetDefaultPath(char *&r_path);
// Opens the store in the file, creating the file and its missing folders when needed. Null on
// failure.
HostRegistry *HostRegistryOpen(const char *path);
void HostRegistryClose(HostRegistry *registry);

// Creates the key and every missing key above it.
[[nodiscard]] bool HostRegistryCreateKey(HostRegistry *registry, const char *key);
[[nodiscard]] bool HostRegistryHasKey(HostRegistry *registry, const char *key, bool &r_exists);
// Deletes the key with every key and value below it.
[[nodiscard]] bool HostRegistryDeleteKey(HostRegistry *registry, const char *key);
// Calls the visitor with the name of every key right below the key, in caseless order; stops,
// answering false with the last error untouched, when the visitor answers false.
[[nodiscard]] bool HostRegistryListKeys(HostRegistry *registry, const char *key,
                                        bool (*visit)(void *context, const char *name),
                                        void *context);

// Sets the named value of the key (the empty name is the key's default value), creating the key
// when needed; a value that exists keeps the case of its name.
[[nodiscard]] bool HostRegistrySetValue(HostRegistry *registry, const char *key, const char *name,
                                        uint32_t type, const void *bytes, size_t size);
// The value's type and its bytes, in a block freed with std::free (null for no bytes).
[[nodiscard]] bool HostRegistryQueryValue(HostRegistry *registry, const char *key, const char *name,
                                          uint32_t &r_type, uint8_t *&r_bytes, size_t &r_size);
[[nodiscard]] bool HostRegistryDeleteValue(HostRegistry *registry, const char *key,
                                           const char *name);
