// The message forms stacks, cards and controls send: a name with no parameter, one text, or
// whole numbers. Each builds its name and parameters for the one send and answers its status;
// a name or parameter that cannot be made sends nothing and answers 10.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "objects/object/object.h"

RyExecStatus RyObjectSend(RyObject &object, const char *message);
// The message by a name made once at start-up, so that nothing is made for the send; the text
// is made into a name only where the engine's names are not set up.
RyExecStatus RyObjectSendName(RyObject &object, RyNameRef name, const char *message);
RyExecStatus RyObjectSendWithText(RyObject &object, const char *message, const char *text);
// With values as they are, such as the old and new names of a change.
RyExecStatus RyObjectSendWithValues(RyObject &object, const char *message,
                                    std::initializer_list<RyValueRef> values);
RyExecStatus RyObjectSendWithIntegers(RyObject &object, const char *message,
                                      std::initializer_list<int32_t> values);
// Whether the object's script declares a handler for the message.
bool RyObjectDeclaresHandler(RyObject &object, const char *message);
// The key messages an object sends itself for a key no control took: "rawKeyDown" with the key
// code, then, unless that was handled, the key's own message ("returnKey", "arrowKey" "left",
// ...) or "keyDown" with the text; the release sends "rawKeyUp", then "keyUp". Each answers
// whether a handler took the key.
bool RyObjectSendKeyDown(RyObject &object, const char *text, uint32_t key);
bool RyObjectSendKeyUp(RyObject &object, const char *text, uint32_t key);
