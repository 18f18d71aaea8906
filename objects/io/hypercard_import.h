// The importer of classic card stacks, offered every file that is neither a stack file nor a
// script-only stack, and called by the script's import. The reader here finds the stack's data
// fork inside a raw file, a MacBinary file or a BinHex 4.0 text and collects its blocks and the
// icons, cursors and sounds of its resource fork into plain records; the controls, which know
// fields, buttons and images, install the builder that turns the records into a stack. Every
// size and offset of the file is checked before it is used: a file either gives a stack or
// fails with nothing left behind.
#pragma once

#include <cstdarg>
#include <string>

#include "foundation/strings/strings.h"
#include "objects/io/handle.h"
#include "objects/io/hypercard_records.h"

class RyStack;

// Turns the records into a new main stack, or null when it cannot be made.
using RyHyperCardBuilder = RyStack *(*)(RyHyperCardStack &record);

// Installed at start-up by the controls.
RY_API void RyHyperCardSetBuilder(RyHyperCardBuilder builder);

// The stack converted from the file at path, read from handle: normal with a stack, error
// with none.
RY_API [[nodiscard]] RyIOStatus RyHyperCardImport(RyStringRef path, RyIOHandle *handle,
                                                  RyStack *&r_stack);

// Fills the record from the handle, which stands at the file's start.
RY_API [[nodiscard]] RyIOStatus RyHyperCardReadStack(RyHyperCardStack &record, RyIOHandle *handle);

// The log of the last import ("the hcImportStat"): one line per message.
RY_API const std::string &RyHyperCardGetStatus();
RY_API void RyHyperCardClearStatus();
// What a script sets the hcImportStat to; the next import starts it afresh.
RY_API void RyHyperCardSetStatus(const std::string &text);
RY_API void RyHyperCardLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
