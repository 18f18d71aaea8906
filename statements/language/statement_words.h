// Small steps that many command parsers and runners share: recording a parse error, taking an
// optional word or a word of a keyword table, and resolving a target chunk to its object.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "script/keyword_tables.h"
#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

// Records the parse error at the scanner's position and answers the error status.
RyParseStatus RyStatementFail(RyTokenScanner &scanner, uint16_t code);
// Consumes the next token when it is one of the words; any other token is given back.
bool RyStatementSkipWord(RyTokenScanner &scanner, std::initializer_list<const char *> words);
// What RyStatementSkipTableWord answers when no word of the table follows; apart from every
// id, since rows use id 0 ("plain", "back", the structure words).
constexpr int32_t kRyStatementNoTableWord = -1;
// Consumes the next token when it is a word of the table and answers its id; otherwise gives
// it back and answers kRyStatementNoTableWord.
int32_t RyStatementSkipTableWord(RyTokenScanner &scanner, RyKeywordTableIndex table);
// Whether the next token ends the statement (end of line or script), without taking it.
bool RyStatementAtEnd(RyTokenScanner &scanner);
// The object the chunk names, with its part; false, with the code recorded, when it names
// none. The chunk's own errors are not recorded.
[[nodiscard]] bool RyStatementResolveObject(RyExecContext &context, RyChunk *chunk, uint16_t code,
                                            RyObjectPart &r_object);
// An expression (commas join) or a chunk into the slot; the code recorded when it fails.
RyParseStatus RyStatementParseExpression(RyTokenScanner &scanner, RyExpressionSlot &r_slot,
                                         uint16_t code);
RyParseStatus RyStatementParseChunk(RyTokenScanner &scanner, RyChunkSlot &r_slot, bool destination,
                                    uint16_t code);
