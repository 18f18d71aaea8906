// What differs between the engine's build variants, answered for this one, the installer: the
// fallbacks behind the URL messages (which do nothing), the put without a container (into the
// message box only), the server-only properties (fixed answers) and the recording and
// media-framework features this build does not have.
#pragma once

#include <cstdint>

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"

class RyExecContext;

// Called when a script left "getURL" and its kin passed or unhandled; they do nothing here,
// so the operation does not happen and the result stays as the command left it.
void RyModeGetUrlFallback(RyExecContext &context, RyStringRef url);
void RyModePutUrlFallback(RyExecContext &context, RyDataRef value, RyStringRef url);
void RyModePostUrlFallback(RyExecContext &context, RyDataRef data, RyStringRef url);
void RyModeDeleteUrlFallback(RyExecContext &context, RyStringRef url);
void RyModeLoadUrlFallback(RyExecContext &context, RyStringRef url, RyStringRef message);
void RyModeUnloadUrlFallback(RyExecContext &context, RyStringRef url);

// How put without a container stores its value.
enum RyPutMode : uint32_t
{
    kRyPutModeReplace = 1,
    kRyPutModeAppend = 2,
    kRyPutModePrepend = 3,
    // The plain put of a value without a container.
    kRyPutModePlain = 4,
    // The server's output forms; never taken here.
    kRyPutModeServerHeader = 5,
    kRyPutModeServerContent = 6,
    kRyPutModeServerMarkup = 7,
    kRyPutModeServerBinary = 8,
    kRyPutModeServerCookie = 9,
};
// Modes 1 to 4 store into the message box "msg"; every other mode answers false, and the put
// command then raises execution error 467.
bool RyModePutIntoMessageBox(RyExecContext &context, uint32_t mode, RyValueRef value);

// Server-only properties: fixed answers, and setting them changes nothing.
int32_t RyModeGetErrorMode();
int32_t RyModeGetOutputLineEndings();
int32_t RyModeGetOutputTextEncoding();
int32_t RyModeGetSessionLifetime();
// The empty string, with a reference for the caller.
RyStringRef RyModeGetSessionSavePath();
RyStringRef RyModeGetSessionCookieName();
RyStringRef RyModeGetSessionId();
void RyModeSetServerProperty(uint32_t property, RyValueRef value);

// Recording and media-framework features this build lacks.
void RyModeQTEffects(RyExecContext &context, RyStringRef &r_effects);
void RyModeRecordCompressionTypes(RyExecContext &context, RyStringRef &r_types);
void RyModeRecordFormats(RyExecContext &context, RyStringRef &r_formats);
int32_t RyModeRecordLoudness(RyExecContext &context);
void RyModeAnswerEffect(RyExecContext &context, RyStringRef &r_effect);
void RyModeRecordSound(RyExecContext &context, RyStringRef file);
void RyModeAnswerRecord(RyExecContext &context);
void RyModeRecordPause(RyExecContext &context, bool pause);
void RyModeStopRecording();
RyStringRef RyModeRecordFormatName(uint32_t format);
uint32_t RyModeRecordFormatNumber(RyStringRef name);
// "0.0": no media framework.
RyStringRef RyModeMediaFrameworkVersion();

// A button's menu window opened or closed; nothing to do in the installer.
class RyStack;
void RyModeMenuOpened(RyStack *menu);
void RyModeMenuClosed(RyStack *menu);
