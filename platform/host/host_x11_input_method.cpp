// The input method over XIM: opened with the user's XMODIFIERS (the built-in method when none
// answers), one input context per window. With inline input the context draws nothing itself:
// its preedit callbacks keep the composition here and tell the window, as composition messages,
// and the text it commits becomes the result. Otherwise the method shows the composition over
// the spot the engine sets.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/host/host_messages.h"
#include "platform/host/host_x11_internal.h"

namespace
{

// What the composition messages' lParam says changed.
constexpr int64_t kCompositionString = 0x0008;
constexpr int64_t kCursorPosition = 0x0080;
// A draw posts 0x0008 | 0x0080 = 0x0088 and a commit posts 0x0800 | 0x0080 = 0x0880, so the window
// can tell from the lParam which of the two texts to fetch.
constexpr int64_t kResultString = 0x0800;

void Post(Window window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    (void)HostMessagesPost(reinterpret_cast<void *>(uintptr_t(window)), message, wparam, lparam);
}

// CreateContext makes the entry once a context exists and HostX11ForgetContext removes it, so null
// here is the ordinary answer for a window without a context, and callers have to test for it.
HostX11Composition *CompositionOf(Window window)
{
    auto found = g_host_x11.compositions.find(window);
    return found != g_host_x11.compositions.end() ? &found->second : nullptr;
}

// The composition the preedit callbacks draw: a context whose callbacks run composes inline.
HostX11Composition *PreeditOf(Window window)
{
    HostX11Composition *composition = CompositionOf(window);
    // HostX11CommitText takes text only while this flag is set, so a commit that follows a start,
    // draw or caret call becomes a result even if CreateContext did not set it.
    if (composition != nullptr) composition->inline_input = true;
    return composition;
}

// The UTF-8 text as code points; a sequence cut short or ill-formed gives U+FFFD.
std::u32string CodePoints(const char *text, size_t length)
{
    // E3 81 82 is worked out as follows: extra is 2, the lead byte keeps E3 & 0x0F = 3, then 3 <<
    // 6 | 1 = 0xC1 and 0xC1 << 6 | 2 = U+3042.
    std::u32string points;
    for (size_t i = 0; i < length;)
    {
        auto byte = uint8_t(text[i]);
        int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
        // The lead byte's payload narrows as the sequence grows: the mask is 0x1F for one
        // following byte, 0x0F for two and 0x07 for three.
        char32_t code = extra > 0 ? char32_t(byte & (0x3F >> extra)) : byte;
        // The length test comes before the loop below, which can then read every following byte
        // without passing the end. Stray following bytes (0x80 to 0xBF) and leads from 0xF8 up
        // fail here.
        bool whole = byte < 0x80 || (byte >= 0xC0 && byte < 0xF8 && i + size_t(extra) < length);
        for (int k = 1; whole && k <= extra; k++)
        {
            auto next = uint8_t(text[i + size_t(k)]);
            whole = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        points.push_back(whole && code <= 0x10FFFF ? code : U'\uFFFD');
        // A failed sequence gives up only its first byte and decoding resumes at the next one, so
        // good text after it survives: E3 81 41 gives U+FFFD, U+FFFD and 'A'. Each pass moves on
        // by at least one byte, so the loop ends.
        i += whole ? size_t(extra) + 1 : 1;
    }
    return points;
}

// The client pointer of all four callbacks is the window's id itself, cast by CreateContext. It
// must never be dereferenced, and nothing has to outlive the context on its account.
Bool OnPreeditStart(XIC, XPointer client, XPointer)
{
    HostX11PreeditStart(uint64_t(reinterpret_cast<uintptr_t>(client)));
    // No limit on the composition's length.
    return -1;
}

void OnPreeditDone(XIM, XPointer client, XPointer)
{
    HostX11PreeditDone(uint64_t(reinterpret_cast<uintptr_t>(client)));
}

void OnPreeditDraw(XIM, XPointer client, XPointer data)
{
    auto *draw = reinterpret_cast<XIMPreeditDrawCallbackStruct *>(data);
    if (draw == nullptr) return;
    // Stays empty when the method sends no text, which makes the draw a plain deletion of the
    // range it names.
    std::u32string text;
    if (draw->text != nullptr && !draw->text->encoding_is_wchar &&
        draw->text->string.multi_byte != nullptr)
    {
        const char *bytes = draw->text->string.multi_byte;
        // Four bytes is the longest sequence, so this bound always leaves room for the full number
        // of code points. If it splits a sequence, the broken tail lies beyond that number and
        // HostX11PreeditDraw cuts it off.
        text = CodePoints(bytes, strnlen(bytes, kHostX11MaximumComposition * 4));
    }
    HostX11PreeditDraw(uint64_t(reinterpret_cast<uintptr_t>(client)), draw->caret, draw->chg_first,
                       draw->chg_length, text);
}

void OnPreeditCaret(XIM, XPointer client, XPointer data)
{
    auto *caret = reinterpret_cast<XIMPreeditCaretCallbackStruct *>(data);
    if (caret == nullptr) return;
    HostX11Composition *composition = CompositionOf(Window(reinterpret_cast<uintptr_t>(client)));
    if (composition == nullptr) return;
    // Relative moves start from the stored caret, counted in code points. Stepping back from 0
    // gives -1 and stepping on from the end gives one too many; HostX11PreeditCaret brings both
    // back into the text.
    int32_t position = int32_t(composition->caret);
    int32_t end = int32_t(composition->text.size());
    switch (caret->direction)
    {
    case XIMAbsolutePosition:
        position = caret->position;
        break;
    case XIMForwardChar:
        position++;
        break;
    case XIMBackwardChar:
        position--;
        break;
    case XIMLineStart:
        position = 0;
        break;
    case XIMLineEnd:
        position = end;
        break;
    default:
        break;
    }
    HostX11PreeditCaret(uint64_t(reinterpret_cast<uintptr_t>(client)), position);
    // The method is told where the caret went.
    caret->position = int(composition->caret);
}

// Made on the first context over the spot, under the method's UTF-8 locale; a server without
// any of the fonts gives none, and contexts of that style are not made.
XFontSet SpotFonts()
{
    HostX11State &x = g_host_x11;
    // Only success is remembered: after a failure the next context that wants this style tries
    // again.
    if (x.spot_fonts != nullptr) return x.spot_fonts;
    // Copied into a string because the next setlocale call may overwrite the buffer the returned
    // pointer refers to.
    std::string saved = setlocale(LC_CTYPE, nullptr);
    if (setlocale(LC_CTYPE, "C.UTF-8") == nullptr) return nullptr;
    char **missing = nullptr;
    int missing_count = 0;
    char *fallback = nullptr;
    x.spot_fonts = g_x11.XCreateFontSet(x.display, "-*-*-medium-r-normal--*-140-*-*-*-*-*-*,*",
                                        &missing, &missing_count, &fallback);
    // The list of missing character sets is the caller's to free; the fallback string belongs to
    // Xlib and is left alone.
    if (missing != nullptr) g_x11.XFreeStringList(missing);
    (void)setlocale(LC_CTYPE, saved.c_str());
    return x.spot_fonts;
}

// Tries the styles from the richest to the plainest: callbacks, over the spot, then nothing. A
// style that is unsupported or fails to create falls through to the next. The composition entry is
// written only after a context exists, so a failure leaves no entry behind.
XIC CreateContext(Window window, bool inline_input)
{
    HostX11State &x = g_host_x11;
    XPointer client = reinterpret_cast<XPointer>(uintptr_t(window));
    if (inline_input && (x.input_styles & XIMPreeditCallbacks) != 0)
    {
        // The start callback answers the composition's longest length; the others answer
        // nothing.
        XICCallback start = {client, OnPreeditStart};
        XIMCallback done = {client, OnPreeditDone};
        XIMCallback draw = {client, OnPreeditDraw};
        XIMCallback caret = {client, OnPreeditCaret};
        // The nested list holds the addresses of these local structures, not copies, so they must
        // stay in scope until XCreateIC has returned.
        XVaNestedList preedit = g_x11.XVaCreateNestedList(
            0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done, XNPreeditDrawCallback,
            &draw, XNPreeditCaretCallback, &caret, nullptr);
        XIC context =
            preedit == nullptr
                ? nullptr
                : g_x11.XCreateIC(x.input_method, XNInputStyle,
                                  XIMPreeditCallbacks | XIMStatusNothing, XNClientWindow, window,
                                  XNFocusWindow, window, XNPreeditAttributes, preedit, nullptr);
        if (preedit != nullptr) g_x11.XFree(preedit);
        if (context != nullptr)
        {
            x.compositions[window].inline_input = true;
            return context;
        }
    }
    // Also reached when inline input was asked for but the callback style could not be had.
    if ((x.input_styles & XIMPreeditPosition) != 0 && SpotFonts() != nullptr)
    {
        // A placeholder until HostX11SetCompositionSpot moves it.
        XPoint spot = {0, 0};
        XVaNestedList preedit =
            g_x11.XVaCreateNestedList(0, XNSpotLocation, &spot, XNFontSet, x.spot_fonts, nullptr);
        XIC context =
            preedit == nullptr
                ? nullptr
                : g_x11.XCreateIC(x.input_method, XNInputStyle,
                                  XIMPreeditPosition | XIMStatusNothing, XNClientWindow, window,
                                  XNFocusWindow, window, XNPreeditAttributes, preedit, nullptr);
        if (preedit != nullptr) g_x11.XFree(preedit);
        if (context != nullptr)
        {
            x.compositions[window].over_the_spot = true;
            return context;
        }
    }
    // Tried without looking at input_styles, so a method whose style query failed can still give a
    // context.
    XIC context =
        g_x11.XCreateIC(x.input_method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                        XNClientWindow, window, XNFocusWindow, window, nullptr);
    // The lookup is made for its side effect: it inserts an entry with neither style flag set
    // here, so the composition functions find the window.
    if (context != nullptr) x.compositions[window];
    return context;
}

// The modifiers have to be set first, because XOpenIM reads them to choose the method.
XIM OpenWith(Display *display, const char *modifiers)
{
    if (g_x11.XSetLocaleModifiers(modifiers) == nullptr) return nullptr;
    return g_x11.XOpenIM(display, nullptr, nullptr, nullptr);
}

void OpenInputMethod()
{
    HostX11State &x = g_host_x11;
    // Set before anything can fail, so opening is attempted once: after a failure HostX11ContextOf
    // answers null at once instead of trying again for each window.
    x.input_method_tried = true;
    // The method takes its character set from the locale when it opens, so it opens under UTF-8
    // and keeps that; the engine's own character type stays what it was.
    std::string saved = setlocale(LC_CTYPE, nullptr);
    if (setlocale(LC_CTYPE, "C.UTF-8") == nullptr) return;
    x.input_method = OpenWith(x.display, "");
    if (x.input_method == nullptr) x.input_method = OpenWith(x.display, "@im=none");
    (void)setlocale(LC_CTYPE, saved.c_str());
    // Tested only after the locale is restored, so failure and success both leave the engine's
    // character type as it was.
    if (x.input_method == nullptr) return;
    XIMStyles *styles = nullptr;
    // XGetIMValues returns null when it obtained every value, and otherwise the name of the first
    // one it could not.
    if (g_x11.XGetIMValues(x.input_method, XNQueryInputStyle, &styles, nullptr) == nullptr &&
        styles != nullptr)
    {
        for (unsigned short i = 0; i < styles->count_styles; i++)
        {
            XIMStyle style = styles->supported_styles[i];
            // Contexts are created with XIMStatusNothing, so a preedit style offered only with
            // another status style is of no use. The low byte holds the preedit bits: callbacks
            // with no status is 0x0402 and adds 0x02, while callbacks with status callbacks is
            // 0x0202 and adds nothing.
            if ((style & XIMStatusNothing) != 0) x.input_styles |= uint32_t(style & 0xFF);
        }
        g_x11.XFree(styles);
    }
}

} // namespace

// The input method and the window's context are both made on first need, so merely asking can open
// a connection to the method. A context that could not be created is not remembered, and the next
// call tries again.
XIC HostX11ContextOf(Window window)
{
    HostX11State &x = g_host_x11;
    if (x.display == nullptr) return nullptr;
    if (!x.input_method_tried) OpenInputMethod();
    if (x.input_method == nullptr) return nullptr;
    auto found = x.contexts.find(window);
    if (found != x.contexts.end()) return found->second;
    // Asked once, when the context is made: a different answer later does not change the style of
    // a window that already has one. With no query set, input is not inline.
    bool inline_input = x.inline_input != nullptr && x.inline_input();
    XIC context = CreateContext(window, inline_input);
    if (context != nullptr) x.contexts[window] = context;
    return context;
}

// Translate calls this on DestroyNotify. X can hand out a window id again, so entries left behind
// would give a new window the old one's context and composition.
void HostX11ForgetContext(Window window)
{
    HostX11State &x = g_host_x11;
    if (auto found = x.contexts.find(window); found != x.contexts.end())
    {
        g_x11.XDestroyIC(found->second);
        x.contexts.erase(found);
    }
    x.compositions.erase(window);
}

// False means nothing was stored or posted, and the text is still the caller's to deliver. The
// length is in bytes and must not be negative, since it is converted to an unsigned size.
bool HostX11CommitText(Window window, const char *text, int length)
{
    HostX11Composition *composition = CompositionOf(window);
    if (composition == nullptr || !composition->inline_input) return false;
    std::u32string points = CodePoints(text, size_t(length));
    composition->result = points;
    // The committed text replaces the composition, and the caret goes back to 0 with it so that it
    // never lies past the end of the text.
    composition->text.clear();
    composition->caret = 0;
    Post(window, kHostMessageImeComposition, 0, kResultString | kCursorPosition);
    return true;
}

bool HostX11PreeditCommit(uint64_t window, const std::string &text)
{
    return HostX11CommitText(Window(window), text.data(), int(text.size()));
}

// The pointer is kept and called whenever a context is created, so the function must stay
// callable; null turns inline input off for contexts made afterwards.
void HostX11SetInlineInputQuery(bool (*query)(void))
{
    g_host_x11.inline_input = query;
}

bool HostX11HasInputContext(uint64_t window)
{
    return HostX11ContextOf(Window(window)) != nullptr;
}

// Zero selects the composition and any other value the last result. On false both outputs are left
// untouched.
bool HostX11GetComposition(uint64_t window, uint32_t which, std::u16string &r_text,
                           uint32_t &r_caret)
{
    HostX11Composition *composition = CompositionOf(Window(window));
    if (composition == nullptr) return false;
    const std::u32string &points = which == 0 ? composition->text : composition->result;
    r_text.clear();
    r_caret = 0;
    for (size_t i = 0; i < points.size(); i++)
    {
        // The stored caret counts code points, the returned one UTF-16 units. For U+1F600 followed
        // by 'a' with the caret at 1, two units are already written when i is 1, so the answer is
        // 2.
        if (i == composition->caret && which == 0) r_caret = uint32_t(r_text.size());
        char32_t code = points[i];
        if (code >= 0x10000)
        {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            r_text.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            r_text.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            r_text.push_back(char16_t(code));
    }
    // The loop never reaches a caret at the end, nor any caret in an empty text, so those are set
    // here. For the result the caret stays 0.
    if (which == 0 && composition->caret >= points.size()) r_caret = uint32_t(r_text.size());
    return true;
}

bool HostX11CompositionIsInline(uint64_t window)
{
    HostX11Composition *composition = CompositionOf(Window(window));
    return composition != nullptr && composition->inline_input;
}

bool HostX11SetCompositionSpot(uint64_t window, int32_t x, int32_t y)
{
    HostX11Composition *composition = CompositionOf(Window(window));
    XIC context = HostX11ContextOf(Window(window));
    if (composition == nullptr || context == nullptr || !composition->over_the_spot) return false;
    // XPoint holds 16-bit coordinates. Limiting keeps a far spot on its own side: 40000 becomes
    // 32767, where a plain cast would wrap to -25536.
    auto clamp = [](int32_t v) { return short(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    XPoint spot = {clamp(x), clamp(y)};
    XVaNestedList preedit = g_x11.XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    if (preedit == nullptr) return false;
    // XSetICValues returns null when every value was set.
    bool set = g_x11.XSetICValues(context, XNPreeditAttributes, preedit, nullptr) == nullptr;
    g_x11.XFree(preedit);
    // Stored only once the method has accepted it, so HostX11GetCompositionSpot reports the
    // limited spot actually in use.
    if (set) composition->spot = {spot.x, spot.y};
    return set;
}

bool HostX11GetCompositionSpot(uint64_t window, int32_t &r_x, int32_t &r_y)
{
    HostX11Composition *composition = CompositionOf(Window(window));
    if (composition == nullptr || !composition->over_the_spot) return false;
    r_x = composition->spot.first;
    r_y = composition->spot.second;
    return true;
}

void HostX11ResetComposition(uint64_t window)
{
    XIC context = HostX11ContextOf(Window(window));
    if (context == nullptr) return;
    // What the method still held is dropped, not typed.
    if (char *left = g_x11.Xutf8ResetIC(context)) g_x11.XFree(left);
    // Cleared after the reset, so text that a preedit callback stores during it goes as well. The
    // last result is kept, and no message is posted from here.
    if (HostX11Composition *composition = CompositionOf(Window(window)))
    {
        composition->text.clear();
        composition->caret = 0;
    }
}

void HostX11PreeditStart(uint64_t window)
{
    HostX11Composition *composition = PreeditOf(Window(window));
    if (composition == nullptr) return;
    composition->text.clear();
    composition->caret = 0;
    Post(Window(window), kHostMessageImeStartComposition, 0, 0);
}

// First, length and caret count code points. With "abcd", first 1, length 2, text "XYZ" and caret
// 4, "bc" is erased, the text becomes "aXYZd" and the caret stands after the Z.
void HostX11PreeditDraw(uint64_t window, int32_t caret, int32_t first, int32_t length,
                        const std::u32string &text)
{
    HostX11Composition *composition = PreeditOf(Window(window));
    if (composition == nullptr) return;
    std::u32string &current = composition->text;
    // A change outside the text is cut to it; the text never grows past the bound.
    size_t size = current.size();
    size_t from = first < 0 ? 0 : size_t(first) > size ? size : size_t(first);
    // The subtraction cannot wrap, because from is already limited to size.
    size_t count = length < 0 ? 0 : std::min(size_t(length), size - from);
    current.erase(from, count);
    // Taken after the erase, so the replaced range frees its room first. When space runs out, the
    // end of the new text is dropped and the old text around it stays whole.
    size_t room = kHostX11MaximumComposition - current.size();
    current.insert(from, text.substr(0, room));
    // Limited against the text after the change, since that is what the method's caret refers to.
    composition->caret = caret < 0                        ? 0
                         : size_t(caret) > current.size() ? uint32_t(current.size())
                                                          : uint32_t(caret);
    Post(Window(window), kHostMessageImeComposition, 0, kCompositionString | kCursorPosition);
}

// Posts the same flags as a draw although only the caret moved, so the window handles both in the
// same way.
void HostX11PreeditCaret(uint64_t window, int32_t position)
{
    HostX11Composition *composition = PreeditOf(Window(window));
    if (composition == nullptr) return;
    size_t size = composition->text.size();
    composition->caret = position < 0              ? 0
                         : size_t(position) > size ? uint32_t(size)
                                                   : uint32_t(position);
    Post(Window(window), kHostMessageImeComposition, 0, kCompositionString | kCursorPosition);
}

void HostX11PreeditDone(uint64_t window)
{
    // Looks the composition up without PreeditOf, so an end alone does not mark the window as
    // inline. The text is not cleared here; the next start or commit does that.
    HostX11Composition *composition = CompositionOf(Window(window));
    if (composition == nullptr) return;
    Post(Window(window), kHostMessageImeEndComposition, 0, 0);
}
