/* The interpreter's execution check: the heap's hooks decide. A heap made without hooks runs
 * until it ends. */
#include "duktape_host.h"

#include <stddef.h>

int ry_duktape_exec_timeout_check(void *udata)
{
    struct RyDuktapeHeapHooks *hooks = (struct RyDuktapeHeapHooks *)udata;
    return hooks != NULL && hooks->timed_out != NULL && hooks->timed_out(hooks);
}
