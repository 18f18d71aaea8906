// The SSL and crypto libraries, bound at run time: the engine starts and runs without them,
// and the features that need them fail with their texts. Only the code of the secure sockets
// includes this header, since it names the libraries' own types.
#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

// One slot per function the engine calls, filled when the libraries load.
struct RySslLibrary
{
#define RY_SSL_FUNCTION(name) decltype(&::name) name = nullptr;
#include "exec/ssl_library_functions.inc"
#undef RY_SSL_FUNCTION
};

// Loads and initialises the libraries on first use (retried after a failure); false when
// either is missing or lacks a function.
[[nodiscard]] bool RySslInitialize();
// The bound functions; only valid after RySslInitialize answered true.
const RySslLibrary &RySsl();
