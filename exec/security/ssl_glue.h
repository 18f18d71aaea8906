// What scripts and sockets ask of the SSL and crypto libraries: loading them on first use,
// the named symmetric ciphers with their password envelope, RSA with PEM keys, the list of
// cipher names and the library's error texts. Names no type of the libraries, so that the
// script routines can include it.
//
// Bytes cross this boundary as strings of native 8-bit characters: a character outside that
// range cannot be a byte and becomes what the native conversion makes of it.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "foundation/values/name.h"

// Loads and initialises the libraries on first use (retried after a failure); false when
// either is missing or lacks a function. The first success also gives the engine's random
// seed 32 bits from the library's random source, without restarting the generator.
[[nodiscard]] bool RySslInitialize();
// Lets the libraries go when they are loaded; the next use loads them again. Engine shut-down
// calls it through its hook.
void RySslFinalize();
// Whether the libraries are loaded and bound.
bool RySslIsLoaded();

// Chooses the files the libraries are loaded from; null for either is the system's OpenSSL 3.
// What was loaded is let go, so the next use loads the chosen files. Only while no secure
// socket is open.
void RySslUseLibraryFiles(const char *crypto, const char *ssl);

// The password envelope: "Salted__", 8 bytes of salt, then the cipher text.
constexpr uint32_t kRySslSaltLength = 8;
constexpr uint32_t kRySslEnvelopeLength = 16;
// Key sizes in bits above this are refused before the library is asked.
constexpr uint32_t kRySslMaxKeyBits = 2048;

// How a library call failed when it answers false: a message for "the result" (null when the
// library gave none), else the code of the failure (out of memory).
struct RySslFailure
{
    RyStringRef message = nullptr;
    bool out_of_memory = false;
    ~RySslFailure() { RyValueRelease(message); }
};

// Encrypts or decrypts with the named cipher. With a password, key and initialisation vector
// come from the password and the salt (EVP_BytesToKey over MD5, one round) and the encrypted
// text is wrapped in the envelope; decrypting takes the salt from an envelope unless a salt is
// given. Otherwise the key is the raw key of exactly the cipher's length. Salt and vector may
// be null or empty for none; key_bits 0 is the cipher's own size. The messages: "ssl library
// not found", "invalid cipher name", "invalid keystring for specified keysize" and the
// library's " (SSL error: %s)".
[[nodiscard]] bool RySslEncryptDecrypt(bool decrypt, RyNameRef cipher, RyStringRef data,
                                       RyStringRef secret, bool is_password, RyStringRef salt,
                                       RyStringRef iv, uint16_t key_bits, RyStringRef &r_result,
                                       RySslFailure &r_failure);

// RSA with PKCS #1 v1.5 padding under a PEM key, public or private (encrypting with a private
// key signs; decrypting with a public key recovers what it signed). Every failure has a
// message: "error: ssl library initialization failed", "error: invalid key", "error: message
// too large", "error: invalid message size" or "error: SSL operation failed", each followed
// by the library's " (SSL error: %s)" when it queued one.
[[nodiscard]] bool RySslRsaEncryptDecrypt(bool encrypt, bool public_key, RyStringRef data,
                                          RyStringRef key, RyStringRef passphrase,
                                          RyStringRef &r_result, RySslFailure &r_failure);

// "name,bits" for every cipher whose name begins with a lower-case letter, in the library's
// sorted order, one a line (a name the library cannot resolve stands alone). Without the
// library the list is empty and the message is "ssl library not found".
[[nodiscard]] bool RySslGetCipherNames(RyStringRef &r_names, RySslFailure &r_failure);
