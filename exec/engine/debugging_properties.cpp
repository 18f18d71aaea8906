// The debugging switches a script reads and sets as global properties. They live with the
// message path that acts on them; these routines only give scripts their view of them.
#include "exec/engine/debugging.h"
#include "objects/object/object.h"

void RyExecDebugging::GetMessageMessages(RyExecContext &, bool &r_value)
{
    r_value = RyMessageHandledNotices;
}

void RyExecDebugging::SetMessageMessages(RyExecContext &, bool value)
{
    RyMessageHandledNotices = value;
}
