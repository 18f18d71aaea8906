// "_internal": the gateway through which the engine's own scripts reach operations that have no
// ordinary command. A verb (and for some verbs a second word), compared exactly, picks the
// sub-statement from the verbs of the build's mode, then the engine's.
#pragma once

#include <cstdint>

#include "script/node_parts.h"

// A verb of "_internal": its word or two words and the statement it makes.
struct RyInternalVerb
{
    const char *first;
    // Null for a verb of one word.
    const char *second;
    RyStatement *(*create)();
};

// The verbs the build's mode adds, looked up before the engine's own. The deploy mode sets them
// once at start-up (RyInstallerInstallInternalVerbs); left empty, only the engine's verbs parse.
struct RyInternalVerbTable
{
    const RyInternalVerb *verbs;
    uint32_t count;
};
extern RyInternalVerbTable RyInternalModeVerbs;

class RyInternalCommand : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyStatementSlot m_verb;
};

// "_internal vectorpath getbbox" path-text: the path's bounds as left,top,right,bottom in
// "the result".
class RyVectorPathGetBBoxStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_path;
};
