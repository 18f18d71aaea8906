// The SSL and crypto libraries, bound at run time: the engine starts and runs without them,
// and the features that need them fail with their texts. Only the code that calls the
// libraries includes this header, since it names their own types; the rest of the engine goes
// through exec/security/ssl_glue.h.
#pragma once

// The RSA routines of the scripts' "encrypt using rsa" are the library's older interface,
// which it still exports; the binding names them, so their warnings are held back here.
#ifndef OPENSSL_SUPPRESS_DEPRECATED
#define OPENSSL_SUPPRESS_DEPRECATED
#endif

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "exec/security/ssl_glue.h"

// One slot per function the engine calls, filled when the libraries load.
struct RySslLibrary
{
#define RY_SSL_FUNCTION(name) decltype(&::name) name = nullptr;
#include "exec/security/ssl_library_functions.inc"
#undef RY_SSL_FUNCTION
    // The walk over the library's names, which only the cipher list needs: a library without
    // it still loads, and the list is then empty.
    decltype(&::OBJ_NAME_do_all_sorted) OBJ_NAME_do_all_sorted = nullptr;
};

// The bound functions; only valid after RySslInitialize answered true.
const RySslLibrary &RySsl();

// Called before the libraries are let go, so that what is kept made with them between uses is
// freed while they are still there; one hook, null for none.
void RySslSetReleaseHook(void (*release)());
