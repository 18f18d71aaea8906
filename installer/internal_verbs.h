// The installer's verbs of the "_internal" command: each names the sub-statement node that the
// command parses after the verb (and, for some verbs, a second word). The nodes themselves come
// with the installer's script support; until then a verb has no constructor and the command
// refuses it as it refuses an unknown verb.
#pragma once

class RyStatement;

struct RyInternalVerb
{
    const char *verb;
    // The word that must follow the verb, or null when none does.
    const char *second;
    // Makes the sub-statement node; null while the node is still to come.
    RyStatement *(*create)();
};

// Ended by a row with a null verb.
extern const RyInternalVerb RyInstallerInternalVerbs[];
