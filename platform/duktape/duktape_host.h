/* What the script host gives every Duktape heap as its user data, so that the interpreter's
 * execution check (called every few thousand instructions, DUK_USE_EXEC_TIMEOUT_CHECK) can ask
 * it whether the running script is to stop: the engine's abort key, or a time limit. Included at
 * the end of duk_config.h, so it is plain C. */
#ifndef RY_DUKTAPE_HOST_H
#define RY_DUKTAPE_HOST_H

#ifdef __cplusplus
extern "C"
{
#endif

    struct RyDuktapeHeapHooks
    {
        /* Nonzero stops the script with a RangeError. */
        int (*timed_out)(struct RyDuktapeHeapHooks *hooks);
    };

    /* The check the interpreter calls, with the heap's user data. */
    int ry_duktape_exec_timeout_check(void *udata);

#ifdef __cplusplus
}
#endif

#endif
