// The dispatch root's reading and writing of stack files: binary stacks, script-only stacks
// and their messages. A failed read leaves no stack, no Mac character flag, no behaviours-
// loaded flag and no font table behind.
#include <cstring>

#include "foundation/collections/data.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/io/hypercard_import.h"
#include "objects/io/primitives.h"
#include "objects/io/stack_file_format.h"
#include "objects/modes/variant_factories.h"
#include "platform/host/host_process.h"
#include "platform/interface/screen_context.h"
#include "script/behavior_table.h"
#include "script/parameter.h"
#include "script/token_scanner.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// WriteStackStream puts this after the Mac character byte. ReadStackStream reads the byte in that
// place but decides nothing by it.
constexpr uint8_t kFormatByte = 2;
// The version ChooseSaveVersion falls back to when a stack needs nothing later.
constexpr uint32_t kUnicodeFormat = 7000;

constexpr const char *kMessageNewer = "stack was produced by a newer version";
constexpr const char *kMessageCorrupted = "stack is corrupted, check for ~ backup file";
constexpr const char *kMessageCreate = "couldn't create stack";
constexpr const char *kMessageScriptOnly = "failed to load script only stack";
constexpr const char *kMessageNotAStack = "file is not a stack";
constexpr const char *kMessageWriting = "Error writing stack (disk full?)";

// What a read leaves engine-wide, cleared whichever way it ends.
void ForgetReadState()
{
    RyIOSetMacCharacters(false);
    RyLogicalFontTableReset();
}

// The encoding a byte-order signature names, and its length.
RyStringEncoding DetectSignature(const uint8_t *bytes, uint32_t length, uint32_t &r_skip)
{
    // Each test checks the length before it looks at the bytes, so empty or very short input is
    // never read past its end and counts as native text with nothing to skip.
    r_skip = 0;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        r_skip = 3;
        return kRyStringEncodingUTF8;
    }
    // A UTF-32 signature is skipped and the rest read as native text.
    if (length >= 4 && ((bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) ||
                        (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)))
    {
        r_skip = 4;
        return kRyStringEncodingNative;
    }
    // Has to come after the four-byte test: FF FE 00 00 also begins with FF FE and would be taken
    // here as UTF-16 with 2 bytes skipped.
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    {
        r_skip = 2;
        return kRyStringEncodingUTF16LE;
    }
    if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
    {
        r_skip = 2;
        return kRyStringEncodingUTF16BE;
    }
    return kRyStringEncodingNative;
}

// The quoted string the scanner stands on, or null.
bool NextLiteral(RyTokenScanner &scanner, RyOwned<RyString> &r_text)
{
    RyTokenClass token;
    if (scanner.Next(token) != kRyParseStatusNormal || token != kRyCharClassLiteral) return false;
    // Retained because the text is used after the scanner, a local of the header parser, is gone.
    r_text.reset(RyValueRetain(scanner.GetTokenString()));
    return r_text != nullptr;
}

// Takes a token off the scanner whether or not it matches, so a caller that wants to try something
// else must look ahead on a clone.
bool NextWord(RyTokenScanner &scanner, const char *word)
{
    RyTokenClass token;
    return scanner.Next(token) == kRyParseStatusNormal && scanner.IsToken(word);
}

bool AtLineEnd(RyTokenScanner &scanner)
{
    RyTokenClass token;
    RyParseStatus status = scanner.Next(token);
    // The header line is cut off before its line feed, so the end of the script has to count as
    // the end of the line too.
    return status == kRyParseStatusEndOfLine || status == kRyParseStatusEndOfScript;
}

// The header line of a script-only stack: script "name", optionally with behavior "name".
bool ParseScriptOnlyHeader(RyStringRef line, RyOwned<RyString> &r_name,
                           RyOwned<RyString> &r_behavior)
{
    // On false r_name may already be filled, so the outputs count only when this returns true. A
    // true result with r_behavior null means the header names no behavior.
    RyTokenScanner scanner;
    if (!scanner.InitWithString(line))
    {
        RyErrorReset();
        return false;
    }
    if (!NextWord(scanner, "script") || !NextLiteral(scanner, r_name)) return false;
    // Testing for the end of the line uses up a token. It is done on a copy so that scanner still
    // stands before "with" when there is more to read.
    RyTokenScanner after;
    after.Clone(scanner);
    if (AtLineEnd(after)) return true;
    if (!NextWord(scanner, "with")) return false;
    RyTokenClass token;
    // Both words are accepted and mean the same here; ComposeScriptOnlyStack writes "behavior".
    if (scanner.Next(token) != kRyParseStatusNormal ||
        (!scanner.IsToken("behavior") && !scanner.IsToken("parentscript")))
        return false;
    // Anything after the second string makes the line no header at all, and the file is then not
    // taken as a script-only stack.
    return NextLiteral(scanner, r_behavior) && AtLineEnd(scanner);
}

} // namespace

// The state is set by AddLoadedStack and LoadStartupStack after a read that left RyBehaviorsLoaded
// true.
bool RyDispatch::HoldsBehaviorReferences(RyStack *stack)
{
    return stack != nullptr && (stack->GetState() & kRyStackStateBehaviorReferences) != 0;
}

// Has three outcomes, and callers must tell them apart: normal with a stack; normal with r_stack
// null, when the header is not that of a binary stack and another form may be tried; and an error
// with r_message set. The message is a string literal that nobody frees. The handle is left
// wherever reading stopped, so a caller that tries another form must go back to the start itself.
RyIOStatus RyDispatch::ReadStackStream(RyStringRef file_name, RyIOHandle *handle, RyObject *owner,
                                       RyStack *&r_stack, const char *&r_message)
{
    r_stack = nullptr;
    r_message = nullptr;
    // Nothing of an earlier read may carry over into this one.
    ForgetReadState();
    uint32_t version = 0;
    bool damaged = false;
    if (RyReadStackFileHeaderChecked(handle, version, damaged) != kRyIOStatusNormal)
    {
        if (!damaged) return kRyIOStatusNormal;
        r_message = "stack was corrupted by a non-binary file transfer";
        return kRyIOStatusError;
    }
    if (version > kRyStackFileCurrent)
    {
        r_message = kMessageNewer;
        return kRyIOStatusError;
    }
    // Cleared before the stack is loaded, because AddLoadedStack and LoadStartupStack look at it
    // afterwards to learn about this read and no earlier one.
    RyBehaviorsLoaded = false;
    uint8_t mac = 0, format = 0;
    // The counterpart of what WriteStackStream puts after the version header: the Mac character
    // byte, the format byte and a C string, which is skipped.
    if (RyIOReadUInt8(mac, handle) != kRyIOStatusNormal ||
        RyIOReadUInt8(format, handle) != kRyIOStatusNormal ||
        RyIOSkipCString(handle) != kRyIOStatusNormal)
    {
        RyErrorReset();
        r_message = kMessageCorrupted;
        return kRyIOStatusError;
    }
    // Set before the stack itself is read and engine-wide, which is why each way out from here on
    // goes through ForgetReadState.
    RyIOSetMacCharacters(mac != 0);
    RyStack *stack = nullptr;
    if (!RyModeCreateStack(stack))
    {
        ForgetReadState();
        r_message = kMessageCreate;
        return kRyIOStatusError;
    }
    // Without an owner from the caller the stack goes under the first main stack, or under the
    // dispatch root when there is none yet.
    RyObject *first = GetStacks() != nullptr ? static_cast<RyObject *>(GetStacks()) : this;
    stack->SetOwner(owner != nullptr ? owner : first);
    stack->SetFileName(file_name);
    // The starting values are ones the tests below refuse, so neither check can pass on a byte
    // that was not read.
    uint8_t kind = 0, end = 1;
    // The steps follow the order of the file, and the first failure skips the rest. The zero at
    // the end is the one WriteStackStream adds after the stack; without it a file cut short right
    // there would pass as whole.
    bool read = RyIOReadUInt8(kind, handle) == kRyIOStatusNormal && kind == kRyKindStack &&
                stack->LoadWithKind(handle, version, kind) == kRyIOStatusNormal &&
                stack->LoadSubstacks(handle, version) == kRyIOStatusNormal &&
                RyIOReadUInt8(end, handle) == kRyIOStatusNormal && end == 0;
    // Done before the result is looked at, since success and failure both need it.
    ForgetReadState();
    if (!read)
    {
        RyErrorReset();
        DestroyStack(stack);
        RyBehaviorsLoaded = false;
        r_message = kMessageCorrupted;
        return kRyIOStatusError;
    }
    r_stack = stack;
    return kRyIOStatusNormal;
}

// Returns a stack that is in no list and has no owner or file name yet; those are the caller's to
// set. Null means that the text is no script-only stack or that something failed, and no error is
// left pending in either case.
RyStack *RyDispatch::CreateScriptOnlyStack(const void *bytes, uint32_t length,
                                           RyStringEncoding encoding)
{
    RyOwned<RyString> decoded, text;
    // Receives the line ending the text came with. It is kept on the stack so that
    // ComposeScriptOnlyStack can write the same kind back, while the code below has only '\n' to
    // deal with.
    RyLineEndingKind ending = kRyLineEndingLF;
    if (!RyStringCreateWithBytes(bytes, length, encoding, false, decoded.out()) ||
        !RyStringNormalizeLineEndings(decoded, kRyLineEndingLF, 0, text.out(), &ending))
    {
        RyErrorReset();
        return nullptr;
    }
    uint32_t feed = 0;
    uint32_t total = RyStringGetLength(text);
    bool has_feed = RyStringFirstIndexOfChar(text, u'\n', 0, kRyStringOptionExact, feed);
    // For a header of 10 characters, a line feed and "on x", feed is 10, the header is characters
    // 0 to 9, start is 11 and the script is the last 4 of 15. With no line feed, feed and start
    // are both 10 and the script is empty.
    if (!has_feed) feed = total;
    RyOwned<RyString> line, script, name, behavior;
    if (!RyStringCopySubstring(text, RyRange{0, feed}, line.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    if (!ParseScriptOnlyHeader(line, name, behavior)) return nullptr;
    uint32_t start = has_feed ? feed + 1 : total;
    RyOwned<RyName> stack_name, behavior_name;
    RyStack *stack = nullptr;
    // The stack is created last in this chain, so a failure of an earlier step leaves no stack to
    // free.
    if (!RyStringCopySubstring(text, RyRange{start, total - start}, script.out()) ||
        !RyNameCreate(name, stack_name.out()) ||
        (behavior != nullptr && !RyNameCreate(behavior, behavior_name.out())) ||
        !RyModeCreateStack(stack))
    {
        RyErrorReset();
        return nullptr;
    }
    stack->InitializeScriptOnly(script);
    stack->SetName(stack_name);
    stack->SetLineEnding(ending);
    if (behavior_name != nullptr && !stack->SetBehaviorReference(0, behavior_name))
    {
        RyErrorReset();
        // Nothing else refers to the stack yet, so a plain delete is enough.
        delete stack;
        return nullptr;
    }
    return stack;
}

// Tries the binary form, then the script-only one. The bytes stay the caller's, and the stack gets
// no file path. The stack returned may be one that was already loaded under the same name.
RyStack *RyDispatch::LoadStackFromBytes(const void *bytes, uint32_t length)
{
    RyIOHandle *handle = nullptr;
    if (!RyIOHandleCreateWithData(bytes, length, handle))
    {
        RyErrorReset();
        return nullptr;
    }
    RyStack *stack = nullptr;
    const char *message = nullptr;
    RyIOStatus status = ReadStackStream(kRyEmptyString, handle, nullptr, stack, message);
    RyIOHandleClose(handle);
    if (status != kRyIOStatusNormal) return nullptr;
    if (stack == nullptr)
    {
        // Starts again from the caller's own bytes, as the handle is already closed and had moved
        // past the start.
        const auto *start = static_cast<const uint8_t *>(bytes);
        uint32_t skip = 0;
        RyStringEncoding encoding = DetectSignature(start, length, skip);
        stack = CreateScriptOnlyStack(start + skip, length - skip, encoding);
        if (stack == nullptr) return nullptr;
        // The owner has to be set here: AddLoadedStack leaves it as it finds it.
        stack->SetOwner(GetStacks() != nullptr ? static_cast<RyObject *>(GetStacks()) : this);
        stack->SetFlags(stack->GetFlags() & ~kRyObjectFlagVisible);
    }
    if (AddLoadedStack(kRyEmptyString, stack) != kRyIOStatusNormal) return nullptr;
    return stack;
}

// Tries the forms in a fixed order: binary stack, script-only stack, then either a plain script,
// when no main stack exists, or a HyperCard stack. The second parameter is not used. r_stack is
// set only when the status is normal.
RyIOStatus RyDispatch::LoadStackFile(RyStringRef path, RyStringRef, RyIOHandle *handle,
                                     RyStack *&r_stack)
{
    // Drops the message of an earlier load, so that one found afterwards belongs to this file.
    RyStackFileSetResult(nullptr);
    RyStack *stack = nullptr;
    const char *message = nullptr;
    if (ReadStackStream(path, handle, nullptr, stack, message) != kRyIOStatusNormal)
    {
        RyStackFileSetResult(message);
        return kRyIOStatusError;
    }
    if (stack == nullptr)
    {
        RyOwned<RyData> contents;
        // Reading the header has moved the handle, and the text must be taken from its first byte,
        // signature included.
        if (RyIOHandleSeekSet(handle, 0) != kRyIOStatusNormal ||
            RyIOReadRemainingData(handle, contents.out()) != kRyIOStatusNormal)
        {
            RyErrorReset();
            RyStackFileSetResult(kMessageScriptOnly);
            return kRyIOStatusError;
        }
        const uint8_t *bytes = RyDataGetBytePtr(contents);
        uint32_t length = RyDataGetLength(contents), skip = 0;
        RyStringEncoding encoding = DetectSignature(bytes, length, skip);
        stack = CreateScriptOnlyStack(bytes + skip, length - skip, encoding);
        if (stack != nullptr)
        {
            stack->SetOwner(GetStacks() != nullptr ? static_cast<RyObject *>(GetStacks()) : this);
            stack->SetFileName(path);
            stack->SetFlags(stack->GetFlags() & ~kRyObjectFlagVisible);
        }
    }
    // With no main stack the file is taken as the script the engine was started to run. This comes
    // before the HyperCard attempt, so a classic stack can be imported only once some main stack
    // is there.
    if (stack == nullptr && GetStacks() == nullptr) return RunScriptFile(handle, path, r_stack);
    if (stack == nullptr)
    {
        // A converted stack joins the main stacks like a loaded one, but keeps no file name: a
        // save must not write over the classic file it came from.
        if (RyIOHandleSeekSet(handle, 0) == kRyIOStatusNormal &&
            RyHyperCardImport(path, handle, stack) == kRyIOStatusNormal)
        {
            stack->SetOwner(GetStacks() != nullptr ? static_cast<RyObject *>(GetStacks()) : this);
            RyIOStatus status = AddLoadedStack(path, stack);
            // Taken after AddLoadedStack, which may have put another stack in place of the one
            // passed in.
            if (status == kRyIOStatusNormal) r_stack = stack;
            return status;
        }
        RyStackFileSetResult(kMessageNotAStack);
        return kRyIOStatusError;
    }
    RyIOStatus status = AddLoadedStack(path, stack);
    if (status == kRyIOStatusNormal) r_stack = stack;
    return status;
}

// Runs the whole file as the script of a new, empty main stack; unlike a script-only stack it
// needs no header line.
RyIOStatus RyDispatch::RunScriptFile(RyIOHandle *handle, RyStringRef path, RyStack *&r_stack)
{
    // Both settings are engine-wide and are not put back here: from now on the engine works
    // without a screen.
    RyNoUI = true;
    RyScreenContextSet(nullptr);
    RyStack *stack = nullptr;
    if (!RyModeCreateStack(stack))
    {
        RyErrorReset();
        RyStackFileSetResult(kMessageCreate);
        return kRyIOStatusError;
    }
    RyOwned<RyName> name(RyNAME("vurScript"));
    stack->SetName(name);
    MakeMainStack(stack);
    // SendStartUp finds its stack through RyDefaultStack, so this is what makes the script's stack
    // the one that gets "startUp".
    RyObjectHandle::AssignFromObject(RyHomeStack, stack);
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);

    // The file as a script-only stack's text would be read, with a final line feed.
    RyOwned<RyData> contents;
    RyOwned<RyString> decoded, text, script;
    bool read = RyIOHandleSeekSet(handle, 0) == kRyIOStatusNormal &&
                RyIOReadRemainingData(handle, contents.out()) == kRyIOStatusNormal;
    if (read)
    {
        const uint8_t *bytes = RyDataGetBytePtr(contents);
        uint32_t length = RyDataGetLength(contents), skip = 0;
        RyStringEncoding encoding = DetectSignature(bytes, length, skip);
        // No line ending is asked for, as this stack does not record the kind its file used.
        read =
            RyStringCreateWithBytes(bytes + skip, length - skip, encoding, false, decoded.out()) &&
            RyStringNormalizeLineEndings(decoded, kRyLineEndingLF, 0, text.out(), nullptr) &&
            RyStringCreateWithStrings(script.out(), text, kRyLineEndString);
    }
    if (!read)
    {
        RyErrorReset();
        return kRyIOStatusError;
    }
    if (!stack->ReportScriptParseErrors(script, path)) return kRyIOStatusError;
    r_stack = stack;
    return kRyIOStatusNormal;
}

// Two main stacks may not share a name here, so a name already in use decides what happens. On
// return x_stack is the stack passed in, the one loaded before, or whatever bears the name after
// "reloadStack". The stack passed in may have been destroyed, so callers must go on with x_stack
// and not with an older copy of the pointer.
RyIOStatus RyDispatch::AddLoadedStack(RyStringRef path, RyStack *&x_stack)
{
    RyStack *loaded = FindMainStack(x_stack->GetName());
    if (loaded != nullptr)
    {
        // Held because the stack that lends the name is destroyed on the next line, while the name
        // is still needed for the message and the last lookup.
        RyOwned<RyName> name(RyValueRetain(x_stack->GetName()));
        DestroyStack(x_stack);
        x_stack = nullptr;
        RyStringRef old_path = loaded->GetFileName();
        // Paths that differ only in case count as the same file. The copy just read is then
        // dropped and the loaded stack, with any changes made to it, stays as it is.
        bool same = old_path != nullptr && path != nullptr &&
                    RyStringIsEqualTo(old_path, path, kRyStringOptionCaseless);
        if (same)
        {
            x_stack = loaded;
            return kRyIOStatusNormal;
        }
        // A handler of "reloadStack" may replace the loaded stack with the new file's.
        auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
        // Sent to the current card when there is one, so that handlers on the card get the message
        // first.
        RyObject *target = stack != nullptr && stack->GetCurrentCard() != nullptr
                               ? static_cast<RyObject *>(stack->GetCurrentCard())
                               : stack;
        if (target != nullptr)
        {
            RyParameter first, second;
            if (first.SetValue(RyValueOf(RyNameGetString(name))) &&
                second.SetValue(RyValueOf(path != nullptr ? path : kRyEmptyString)))
            {
                // The handler gets the name as its first parameter and the path as its second.
                first.SetNext(&second);
                RyOwned<RyName> reload(RyNAME("reloadStack"));
                (void)target->Message(reload, &first);
                // Locals go in reverse order, so second is destroyed first; unlinking keeps first
                // from pointing at it.
                first.SetNext(nullptr);
            }
            else
                RyErrorReset();
        }
        // Looked up afresh, since the handler may have removed or replaced the stack. The status
        // is normal even when nothing of that name is left, so x_stack can be null here and
        // callers have to allow for it.
        x_stack = FindMainStack(name);
        return kRyIOStatusNormal;
    }
    // The stack keeps the owner the read gave it: the first main stack, when there is one,
    // so that messages pass through the home stack.
    AppendStack(x_stack);
    if (RyBehaviorsLoaded)
    {
        (void)x_stack->ResolveBehaviors();
        // Set whatever ResolveBehaviors returned: a behavior may live in a stack that is loaded
        // later, and ResolvePendingBehaviors goes by this state to try again.
        x_stack->SetState(x_stack->GetState() | kRyStackStateBehaviorReferences);
    }
    return kRyIOStatusNormal;
}

// Goes through the main stacks and asks each one that carries the state; a failure in one does not
// stop the others.
void RyDispatch::ResolvePendingBehaviors()
{
    for (RyStack *stack = GetStacks(); stack != nullptr; stack = GetNextStack(stack))
        if (HoldsBehaviorReferences(stack)) (void)stack->ResolveBehaviors();
}

// Accepts the binary form alone and gives the stack no file name. There is no search for a main
// stack of the same name, as AddLoadedStack does.
RyIOStatus RyDispatch::LoadStartupStack(RyIOHandle *handle, RyStack *&r_stack)
{
    RyStack *stack = nullptr;
    const char *message = nullptr;
    if (ReadStackStream(nullptr, handle, nullptr, stack, message) != kRyIOStatusNormal ||
        stack == nullptr)
    {
        // No message means that the read was normal but found no binary stack header, which here
        // is an error as well.
        RyStackFileSetResult(message != nullptr ? message : kMessageNotAStack);
        return kRyIOStatusError;
    }
    MakeMainStack(stack);
    // Behaviors are only marked here, not resolved; ResolvePendingBehaviors does that later.
    if (RyBehaviorsLoaded) stack->SetState(stack->GetState() | kRyStackStateBehaviorReferences);
    r_stack = stack;
    return kRyIOStatusNormal;
}

RyIOStatus RyDispatch::LoadStartupScriptOnlyStack(RyIOHandle *handle, uint32_t byte_count,
                                                  RyStack *&r_stack)
{
    // Checked before the allocation, so that a count larger than what the handle holds fails
    // without asking for that much memory.
    if (!RyIOHandleHasBytes(handle, byte_count)) return kRyIOStatusError;
    RyOwned<RyData> contents;
    void *bytes = nullptr;
    // A count of 0 still asks for one byte, so the buffer is a real allocation that can be handed
    // over or freed like any other.
    if (!RyMemoryAllocate(byte_count != 0 ? byte_count : 1, bytes)) return kRyIOStatusError;
    RyIOStatus status = RyIOReadBytes(bytes, byte_count, handle);
    // The buffer belongs to contents only once this has succeeded. After a failed read or a failed
    // creation it is still ours and is freed below.
    if (status != kRyIOStatusNormal ||
        !RyDataCreateWithBytesAndRelease(bytes, byte_count, contents.out()))
    {
        RyMemoryDeallocate(bytes);
        RyErrorReset();
        return kRyIOStatusError;
    }
    uint32_t skip = 0;
    RyStringEncoding encoding = DetectSignature(RyDataGetBytePtr(contents), byte_count, skip);
    RyStack *stack =
        CreateScriptOnlyStack(RyDataGetBytePtr(contents) + skip, byte_count - skip, encoding);
    if (stack == nullptr)
    {
        RyStackFileSetResult(kMessageScriptOnly);
        return kRyIOStatusError;
    }
    MakeMainStack(stack);
    r_stack = stack;
    return kRyIOStatusNormal;
}

// Returns the default stack, or null when there is none and no message was sent.
RyStack *RyDispatch::SendStartUp(bool check_relaunch)
{
    // The instance already running has the command line now; this one has nothing to do.
    if (check_relaunch && CheckRelaunch()) HostProcessEndNow(0);
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    if (stack == nullptr) return nullptr;
    RyObject *target = stack->GetCurrentCard() != nullptr
                           ? static_cast<RyObject *>(stack->GetCurrentCard())
                           : stack;
    // The state lasts just as long as the message, so code called from the handler can tell that
    // start-up is still going on.
    stack->SetState(stack->GetState() | kRyStackStateStartingUp);
    RyOwned<RyName> start_up(RyNAME("startUp"));
    (void)target->Message(start_up, nullptr);
    stack->SetState(stack->GetState() & ~kRyStackStateStartingUp);
    return stack;
}

// A negative request means the current version. With 8000 asked for, a stack whose minimum is 7000
// is written as 7000 and one whose minimum is 7001 as 8000. A request for 5500 is returned
// unchanged, whatever the stack's minimum.
uint32_t RyDispatch::ChooseSaveVersion(RyStack *stack, int32_t requested)
{
    uint32_t version = requested < 0 ? kRyStackFileCurrent : uint32_t(requested);
    if (version > kUnicodeFormat && stack->GetMinimumStackFileVersion() <= kUnicodeFormat)
        return kUnicodeFormat;
    return version;
}

// Writes to the handle but neither syncs nor closes it; SaveStackFile does both and puts the old
// file back on an error. On failure a message is always set.
RyIOStatus RyDispatch::WriteStackStream(RyStack *stack, RyIOHandle *handle, uint32_t version)
{
    const char *header = nullptr;
    uint32_t header_length = 0;
    RyVersionHeader(version, header, header_length);
    // ReadStackStream reads these in the same order, so a change here needs the same change there.
    // The zero says that the text is not in Mac characters.
    if (RyIOWriteBytes(header, header_length, 1, handle) != kRyIOStatusNormal ||
        RyIOWriteUInt8(0, handle) != kRyIOStatusNormal ||
        RyIOWriteUInt8(kFormatByte, handle) != kRyIOStatusNormal ||
        RyIOWriteCString(nullptr, handle) != kRyIOStatusNormal)
    {
        RyStackFileSetResult(kMessageWriting);
        return kRyIOStatusError;
    }
    RySaveOffset = {0, 0};
    // Cleared so that a message found after Save is known to come from it. Such a message is kept
    // below, and the general one is set only when there is none.
    RyStackFileSetResult(nullptr);
    RyIOStatus status = stack->Save(handle, 0, true, version);
    // The end mark ReadStackStream insists on; a file without it is reported as corrupted.
    if (status == kRyIOStatusNormal) status = RyIOWriteUInt8(0, handle);
    RyLogicalFontTableReset();
    if (status != kRyIOStatusNormal)
    {
        RyErrorReset();
        if (!RyStackFileHasResult()) RyStackFileSetResult(kMessageWriting);
        return kRyIOStatusError;
    }
    return kRyIOStatusNormal;
}

// The reverse of CreateScriptOnlyStack: header line, then the script. r_bytes is set only on
// success and then belongs to the caller.
bool RyDispatch::ComposeScriptOnlyStack(RyStack *stack, RyDataRef &r_bytes) const
{
    RyOwned<RyString> text, ended;
    RyBehaviorUse *use = stack->GetBehavior();
    RyBehaviorRef *key = use != nullptr ? use->GetKey() : nullptr;
    // The header has room for a stack's name and nothing else, so a behavior whose key has an id
    // other than 0 is left out of it.
    bool made = key != nullptr && key->GetId() == 0
                    ? RyStringFormat(text.out(), "script \"%@\" with behavior \"%@\"\n%@",
                                     RyNameGetString(stack->GetName()),
                                     RyNameGetString(key->GetStackName()), stack->GetScript())
                    : RyStringFormat(text.out(), "script \"%@\"\n%@",
                                     RyNameGetString(stack->GetName()), stack->GetScript());
    // The text is put together with '\n' and converted as a whole, so the header line ends the
    // same way as the script's lines.
    if (!made ||
        !RyStringNormalizeLineEndings(text, stack->GetLineEnding(), 0, ended.out(), nullptr))
        return false;
    char *utf8 = nullptr;
    uint32_t length = 0;
    if (!RyStringConvertToUTF8(ended, utf8, length)) return false;
    RyOwned<RyData> data;
    // The signature makes DetectSignature choose UTF-8 and skip 3 bytes on the next load; without
    // it the text would be read as native.
    bool done = RyDataCreateMutable(0, data.out()) && RyDataAppendBytes(data, "\xEF\xBB\xBF", 3) &&
                RyDataAppendBytes(data, utf8, length);
    // Freed before done is looked at, so that success and failure both release it.
    RyMemoryDeallocate(utf8);
    if (!done) return false;
    r_bytes = data.take();
    return true;
}
