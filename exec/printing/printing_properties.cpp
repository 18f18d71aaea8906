// The printing properties over the current printer, and the text forms of the page ranges and
// of the output destination.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "exec/interface/printing.h"
#include "exec/printing/page_ranges.h"
#include "foundation/collections/data.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/engine/startup.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"

namespace
{

// The second field is a bit position, not a mask: a printer that offers copies and duplex reports
// (1 << 1) | (1 << 3) = 10. Renumbering an element changes which bit of GetPrinterFeatures its
// name stands for.
const RyEnumElement kFeatures[] = {
    {"collate", 0, false}, {"copies", 1, false}, {"color", 2, false}, {"duplex", 3, false}};
// The elements carry the printer's own constants, so GetPrintPaperOrientation and
// SetPrintPaperOrientation can cast between the number and RyPrinterOrientation with no mapping
// between.
const RyEnumElement kOrientation[] = {{"portrait", kRyPrinterPortrait, false},
                                      {"reverse portrait", kRyPrinterReversePortrait, false},
                                      {"landscape", kRyPrinterLandscape, false},
                                      {"reverse landscape", kRyPrinterReverseLandscape, false}};
const RyEnumElement kDuplex[] = {{"none", kRyPrinterDuplexNone, false},
                                 {"short edge", kRyPrinterDuplexShortEdge, false},
                                 {"long edge", kRyPrinterDuplexLongEdge, false}};

// Reads the pointer afresh on each call, so a property follows whichever printer is current at
// that moment. RyCurrentPrinter must be set before a property is read or written, as it is
// dereferenced directly.
RyPrinter &Printer()
{
    return *RyCurrentPrinter;
}

// Sets the error status and throws nothing. It does not leave the caller, so a caller with more
// work to do must return by itself.
void OutOfMemory(RyExecContext &context)
{
    context.SetStatus(kRyExecStatusError);
}

// A C string of the text for the printer, which keeps UTF-8.
struct Utf8
{
    // The holder owns this block and frees it when it goes out of scope. It must stay a local that
    // is not copied, since two holders of one pointer would both free it.
    char *chars = nullptr;
    ~Utf8() { RyMemoryDeleteArray(chars); }
    bool From(RyStringRef text) { return RyStringConvertToUTF8String(text, chars); }
};

// Hands the caller a new string made from the printer's UTF-8 text. A null from the printer reads
// as an empty text, which also keeps strlen from being given a null pointer.
void GetText(RyExecContext &context, const char *text, RyStringRef &r_value)
{
    if (text == nullptr) text = "";
    if (!RyStringCreateWithBytes(text, uint32_t(strlen(text)), kRyStringEncodingUTF8, false,
                                 r_value))
        OutOfMemory(context);
}

// The setter is a template argument, so the command, the font table and the title share one
// conversion and one way of failing. The UTF-8 copy is freed on return, so a setter used here must
// not keep the pointer it is given.
template <bool (RyPrinter::*Set)(const char *)>
void SetText(RyExecContext &context, RyStringRef value)
{
    Utf8 text;
    // The order matters: the setter runs only once the conversion has succeeded, and a false from
    // either one ends in the same error status.
    if (!text.From(value) || !(Printer().*Set)(text.chars)) OutOfMemory(context);
}

// One side of a range, by the context's number conversion: a whole number within 32 bits.
bool ConvertPageNumber(void *state, const char *text, size_t length, int32_t &r_number)
{
    // The state must be the RyExecContext that PageRangesParse passes along with this function;
    // the cast has no means of checking it.
    auto &context = *static_cast<RyExecContext *>(state);
    RyOwned<RyString> string;
    if (!RyStringCreateWithNativeChars(text, uint32_t(length), string.out())) return false;
    bool converted = false;
    double real = 0;
    (void)context.TryToConvertToReal(RyValueOf(string.get()), converted, real);
    // These tests must come before the cast below, because converting a double outside the range
    // of int32_t is undefined. 3.0 passes and gives 3; 2.5 differs from its floor, 3000000000 is
    // above INT32_MAX, and infinities and NaN are not finite, so those are refused.
    if (!converted || !std::isfinite(real) || real != std::floor(real) || real < INT32_MIN ||
        real > INT32_MAX)
        return false;
    r_number = int32_t(real);
    return true;
}

} // namespace

// The count is taken from the array itself, so adding an element above needs no change here.
const RyEnumTable kRyPrintingFeaturesSet = {"Printing.PrinterFeatures", std::size(kFeatures),
                                            kFeatures};
const RyEnumTable kRyPrintingOrientationEnum = {"Printing.PrinterOrientation",
                                                std::size(kOrientation), kOrientation};
const RyEnumTable kRyPrintingDuplexEnum = {"Printing.PrintJobDuplex", std::size(kDuplex), kDuplex};

void RyExecPrinting::GetAvailablePrinters(RyExecContext &context, RyStringRef &r_list)
{
    // When printing is refused, r_list is left as the caller passed it. The list comes from the
    // screen context, so it does not depend on which printer is current.
    if (!context.EnsurePrintingIsAllowed()) return;
    if (!RyScreenContextGet().ListPrinters(r_list)) context.SetStatus(kRyExecStatusError);
}

void RyExecPrinting::GetPrintCardBorders(RyExecContext &, bool &r_value)
{
    r_value = Printer().GetCardBorders();
}

void RyExecPrinting::SetPrintCardBorders(RyExecContext &, bool value)
{
    Printer().SetCardBorders(value);
}

void RyExecPrinting::GetPrintCollate(RyExecContext &, bool &r_value)
{
    r_value = Printer().GetCollate();
}

void RyExecPrinting::SetPrintCollate(RyExecContext &, bool value)
{
    Printer().SetCollate(value);
}

void RyExecPrinting::GetPrintColors(RyExecContext &, bool &r_value)
{
    r_value = Printer().GetColor();
}

void RyExecPrinting::SetPrintColors(RyExecContext &, bool value)
{
    Printer().SetColor(value);
}

void RyExecPrinting::GetPrintRotated(RyExecContext &, bool &r_value)
{
    RyPrinterOrientation orientation = Printer().GetOrientation();
    // Both landscape forms count as rotated, so the flag tells less than the orientation does.
    r_value = orientation == kRyPrinterLandscape || orientation == kRyPrinterReverseLandscape;
}

void RyExecPrinting::SetPrintRotated(RyExecContext &, bool value)
{
    // Writes only the two plain orientations. Reading true from a reverse landscape printer and
    // writing it back therefore turns it into plain landscape; use SetPrintPaperOrientation to
    // keep the reversed forms.
    Printer().SetOrientation(value ? kRyPrinterLandscape : kRyPrinterPortrait);
}

void RyExecPrinting::GetPrintRowsFirst(RyExecContext &, bool &r_value)
{
    r_value = Printer().GetRowsFirst();
}

void RyExecPrinting::SetPrintRowsFirst(RyExecContext &, bool value)
{
    Printer().SetRowsFirst(value);
}

void RyExecPrinting::GetPrintCommand(RyExecContext &context, RyStringRef &r_value)
{
    GetText(context, Printer().GetCommand(), r_value);
}

void RyExecPrinting::SetPrintCommand(RyExecContext &context, RyStringRef value)
{
    SetText<&RyPrinter::SetCommand>(context, value);
}

void RyExecPrinting::GetPrintFontTable(RyExecContext &context, RyStringRef &r_value)
{
    GetText(context, Printer().GetFontTable(), r_value);
}

void RyExecPrinting::SetPrintFontTable(RyExecContext &context, RyStringRef value)
{
    SetText<&RyPrinter::SetFontTable>(context, value);
}

void RyExecPrinting::GetPrintTitle(RyExecContext &context, RyStringRef &r_value)
{
    GetText(context, Printer().GetJobTitle(), r_value);
}

void RyExecPrinting::SetPrintTitle(RyExecContext &context, RyStringRef value)
{
    SetText<&RyPrinter::SetJobTitle>(context, value);
}

void RyExecPrinting::GetPrinterName(RyExecContext &context, RyStringRef &r_value)
{
    if (!Printer().GetName(r_value)) OutOfMemory(context);
}

void RyExecPrinting::SetPrinterName(RyExecContext &context, RyStringRef value)
{
    // An unknown name is no script error: it is told through the result and the script goes on. On
    // success the result is not touched, so it still holds whatever was there before.
    if (!Printer().SetName(value)) context.SetTheResultToStaticCString("unknown printer");
}

void RyExecPrinting::GetPrintCopies(RyExecContext &, int16_t &r_value)
{
    // The printer counts in 32 bits and the property in 16, so larger counts stop at the top:
    // 40000 reads as 32767 instead of wrapping to a negative number.
    r_value = int16_t(std::min<uint32_t>(Printer().GetCopies(), INT16_MAX));
}

void RyExecPrinting::SetPrintCopies(RyExecContext &, int16_t value)
{
    // A negative count becomes 0 before the cast; without that, -3 would reach the printer as
    // 4294967293.
    Printer().SetCopies(uint32_t(std::max<int16_t>(value, 0)));
}

void RyExecPrinting::GetPrintScale(RyExecContext &, double &r_value)
{
    r_value = Printer().GetCardScale();
}

void RyExecPrinting::SetPrintScale(RyExecContext &, double value)
{
    Printer().SetCardScale(value);
}

void RyExecPrinting::GetPrintPaperScale(RyExecContext &, double &r_value)
{
    r_value = Printer().GetPaperScale();
}

void RyExecPrinting::SetPrintPaperScale(RyExecContext &, double value)
{
    Printer().SetPaperScale(value);
}

void RyExecPrinting::GetPrintDuplex(RyExecContext &, uint32_t &r_value)
{
    r_value = uint32_t(Printer().GetDuplex());
}

void RyExecPrinting::SetPrintDuplex(RyExecContext &, uint32_t value)
{
    // The number is cast as it stands, so the caller must pass one of the values in
    // kRyPrintingDuplexEnum. The orientation setter below relies on its own table in the same way.
    Printer().SetDuplex(RyPrinterDuplex(value));
}

void RyExecPrinting::GetPrintPaperOrientation(RyExecContext &, uint32_t &r_value)
{
    r_value = uint32_t(Printer().GetOrientation());
}

void RyExecPrinting::SetPrintPaperOrientation(RyExecContext &, uint32_t value)
{
    Printer().SetOrientation(RyPrinterOrientation(value));
}

// Feature bits are the set's element numbers.
void RyExecPrinting::GetPrinterFeatures(RyExecContext &, uint32_t &r_value)
{
    r_value = Printer().GetFeatures();
}

void RyExecPrinting::GetPrintGutters(RyExecContext &, int32_t (&r_value)[2])
{
    // The vertical gutter comes first in the pair. SetPrintGutters passes the elements on by
    // position, so a change of order here needs the matching change there.
    r_value[0] = Printer().GetVerticalGutter();
    r_value[1] = Printer().GetHorizontalGutter();
}

void RyExecPrinting::SetPrintGutters(RyExecContext &, const int32_t (&value)[2])
{
    Printer().SetGutters(value[0], value[1]);
}

void RyExecPrinting::GetPrintPaperSize(RyExecContext &, int32_t (&r_value)[2])
{
    r_value[0] = Printer().GetPaperWidth();
    r_value[1] = Printer().GetPaperHeight();
}

void RyExecPrinting::SetPrintPaperSize(RyExecContext &, const int32_t (&value)[2])
{
    Printer().SetPaperSize(value[0], value[1]);
}

void RyExecPrinting::GetPrintMargins(RyExecContext &, int32_t (&r_value)[4])
{
    RyPrinterMargins margins = Printer().GetMargins();
    // The order left, top, right, bottom is shared with SetPrintMargins, which passes its four
    // numbers on by position.
    r_value[0] = margins.left;
    r_value[1] = margins.top;
    r_value[2] = margins.right;
    r_value[3] = margins.bottom;
}

void RyExecPrinting::SetPrintMargins(RyExecContext &, const int32_t (&value)[4])
{
    Printer().SetMargins(value[0], value[1], value[2], value[3]);
}

void RyExecPrinting::GetPrintPaperRectangle(RyExecContext &, RyRectangle &r_value)
{
    r_value = Printer().GetPaperRectangle();
}

void RyExecPrinting::GetPrintRectangle(RyExecContext &, RyRectangle &r_value)
{
    r_value = Printer().GetPageRectangle();
}

// On entry x_value points at the caller's storage. Either the number is written there, or the
// pointer itself is set to null to say that there is no page number, so the caller must test the
// pointer before reading through it.
void RyExecPrinting::GetPrintPageNumber(RyExecContext &, int16_t *&x_value)
{
    uint32_t page = Printer().GetPageNumber();
    // There is no number while no job is open, nor when the printer answers UINT32_MAX. That value
    // has to be caught here, or the clamp below would show it as page 32767.
    if (Printer().GetOpenCount() == 0 || page == UINT32_MAX)
        x_value = nullptr;
    else
        *x_value = int16_t(std::min<uint32_t>(page, INT16_MAX));
}

void RyExecPrinting::GetPrinterSettings(RyExecContext &context, RyDataRef &r_value)
{
    if (!Printer().GetSettings(r_value)) OutOfMemory(context);
}

void RyExecPrinting::SetPrinterSettings(RyExecContext &context, RyDataRef value)
{
    if (!Printer().SetSettings(value)) context.SetTheResultToStaticCString("unknown printer");
}

void RyExecPrinting::GetPrintRanges(RyExecContext &context, RyPrintingPageRanges &r_value)
{
    // The count doubles as a code: 0, -1 and -2 stand for all, current and selection and have no
    // array, so the getter returns with null ranges for them.
    int32_t count = Printer().GetPageRangeCount();
    r_value = {count, nullptr};
    if (count <= 0) return;
    void *block = nullptr;
    if (!RyMemoryNewArray(size_t(count), sizeof(RyPrinterPageRange), block))
    {
        // The count was already filled in above. It goes back to 0 so that the value does not
        // claim ranges that its null pointer cannot supply.
        r_value.count = 0;
        OutOfMemory(context);
        return;
    }
    r_value.ranges = static_cast<RyPrinterPageRange *>(block);
    // The caller gets a block of its own, separate from the printer's list, and gives it back
    // through PageRangesFree.
    std::copy(Printer().GetPageRanges(), Printer().GetPageRanges() + count, r_value.ranges);
}

void RyExecPrinting::SetPrintRanges(RyExecContext &context, const RyPrintingPageRanges &value)
{
    if (!Printer().SetPageRanges(value.count, value.ranges)) OutOfMemory(context);
}

void RyExecPrinting::GetPrinterOutput(RyExecContext &context, RyPrintingOutput &r_value)
{
    // The path stays null except for file output, where GetText makes a string that the receiver
    // owns and releases through OutputFree.
    r_value = {Printer().GetOutputKind(), nullptr};
    if (r_value.kind == kRyPrinterOutputFile)
        GetText(context, Printer().GetOutputFile(), r_value.path);
}

void RyExecPrinting::SetPrinterOutput(RyExecContext &context, const RyPrintingOutput &value)
{
    Utf8 path;
    // A null path skips the conversion and reaches the printer as null, which keeps "no path"
    // distinct from an empty one. The converted copy lives until this function returns, so it is
    // still valid during SetOutput.
    if ((value.path != nullptr && !path.From(value.path)) ||
        !Printer().SetOutput(value.kind, value.path != nullptr ? path.chars : nullptr))
        OutOfMemory(context);
}

void RyExecPrinting::PageRangesParse(RyExecContext &context, RyStringRef text,
                                     RyPrintingPageRanges &r_value)
{
    Utf8 chars;
    if (!chars.From(text))
    {
        OutOfMemory(context);
        return;
    }
    int32_t count = 0;
    std::vector<RyPrinterPageRange> ranges;
    // The context travels as the state pointer and comes back in ConvertPageNumber. The ranges are
    // gathered in a local vector, so a refused text throws with r_value still untouched.
    if (!RyPageRangesParse(chars.chars, strlen(chars.chars), ConvertPageNumber, &context, count,
                           ranges))
    {
        context.Throw(kRyExecErrorPrintingValue, RyValueOf(text));
        return;
    }
    // "1-3,7" gives a count of 2 with the ranges 1 to 3 and 7 to 7; "1-3,3-5" overlaps and gives a
    // count of 1 with 1 to 5; "current" gives -1 and no ranges, so it returns before allocating.
    r_value = {count, nullptr};
    if (ranges.empty()) return;
    void *block = nullptr;
    if (!RyMemoryNewArray(ranges.size(), sizeof(RyPrinterPageRange), block))
    {
        r_value.count = 0;
        OutOfMemory(context);
        return;
    }
    r_value.ranges = static_cast<RyPrinterPageRange *>(block);
    std::copy(ranges.begin(), ranges.end(), r_value.ranges);
}

void RyExecPrinting::PageRangesFormat(RyExecContext &context, const RyPrintingPageRanges &value,
                                      RyStringRef &r_text)
{
    std::string text = RyPageRangesFormat(value.count, value.ranges);
    if (!RyStringCreateWithCString(text.c_str(), r_text)) OutOfMemory(context);
}

void RyExecPrinting::PageRangesFree(RyPrintingPageRanges &x_value)
{
    // The ranges must come from RyMemoryNewArray, as they do in GetPrintRanges and
    // PageRangesParse. Resetting the value afterwards leaves no pointer to the freed block.
    RyMemoryDeleteArray(x_value.ranges);
    x_value = {0, nullptr};
}

// Takes "preview", "device" and "file:" followed by a path, with the words in any case. The word
// "system", which OutputFormat can write, is not accepted here and ends in the throw.
void RyExecPrinting::OutputParse(RyExecContext &context, RyStringRef text,
                                 RyPrintingOutput &r_value)
{
    if (RyStringIsEqualToCString(text, "preview", kRyStringOptionCaseless))
    {
        r_value = {kRyPrinterOutputPreview, nullptr};
        return;
    }
    if (RyStringIsEqualToCString(text, "device", kRyStringOptionCaseless))
    {
        r_value = {kRyPrinterOutputDevice, nullptr};
        return;
    }
    // Splits at the first colon only, so a path may hold more of them. In "file:C:/a.pdf" the
    // colon is at 4 and the length is 13, so the head is "file" and the tail is the 13 - 4 - 1 = 8
    // characters "C:/a.pdf". "file:" alone gives a tail of length 0 and is accepted with an empty
    // path.
    uint32_t colon = 0;
    if (RyStringFirstIndexOfChar(text, ':', 0, kRyStringOptionExact, colon))
    {
        RyOwned<RyString> head, tail;
        if (!RyStringCopySubstring(text, RyRange{0, colon}, head.out()) ||
            !RyStringCopySubstring(text, RyRange{colon + 1, RyStringGetLength(text) - colon - 1},
                                   tail.out()))
        {
            OutOfMemory(context);
            return;
        }
        if (RyStringIsEqualToCString(head, "file", kRyStringOptionCaseless))
        {
            // take() moves the string out of its holder into r_value; otherwise the holder would
            // release it on return and leave the path dangling.
            r_value = {kRyPrinterOutputFile, tail.take()};
            return;
        }
    }
    // Reached by a text without a colon that is neither word, and by one whose head is not "file".
    // r_value has not been written on this path.
    context.Throw(kRyExecErrorPrintingValue, RyValueOf(text));
}

void RyExecPrinting::OutputFormat(RyExecContext &context, const RyPrintingOutput &value,
                                  RyStringRef &r_text)
{
    // Starting from false means that a kind matching no case is reported as an error instead of
    // leaving r_text silently unset.
    bool done = false;
    switch (value.kind)
    {
    case kRyPrinterOutputPreview:
        done = RyStringCreateWithCString("preview", r_text);
        break;
    case kRyPrinterOutputDevice:
        done = RyStringCreateWithCString("device", r_text);
        break;
    case kRyPrinterOutputFile:
        // A null path is replaced by the empty string object, so the format is handed a string
        // value in either case.
        done =
            RyStringFormat(r_text, "file:%@", value.path != nullptr ? value.path : kRyEmptyString);
        break;
    case kRyPrinterOutputSystem:
        done = RyStringCreateWithCString("system", r_text);
        break;
    }
    if (!done) OutOfMemory(context);
}

void RyExecPrinting::OutputFree(RyPrintingOutput &x_value)
{
    // Only file output carries a path, so the pointer is often null and is tested first. The reset
    // below clears it, so that freeing the same value twice does not release the string twice.
    if (x_value.path != nullptr) RyValueRelease(x_value.path);
    x_value = {kRyPrinterOutputPreview, nullptr};
}

namespace
{

// The property tables call through void pointers, so this and the five functions after it only
// restore the type and pass the call on. Each cast must name the type whose size stands in the
// table that lists the function.
void ParseRanges(RyExecContext &context, RyStringRef text, void *r_value)
{
    RyExecPrinting::PageRangesParse(context, text, *static_cast<RyPrintingPageRanges *>(r_value));
}

void FormatRanges(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    RyExecPrinting::PageRangesFormat(context, *static_cast<const RyPrintingPageRanges *>(value),
                                     r_text);
}

void FreeRanges(RyExecContext &, void *value)
{
    RyExecPrinting::PageRangesFree(*static_cast<RyPrintingPageRanges *>(value));
}

void ParseOutput(RyExecContext &context, RyStringRef text, void *r_value)
{
    RyExecPrinting::OutputParse(context, text, *static_cast<RyPrintingOutput *>(r_value));
}

void FormatOutput(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    RyExecPrinting::OutputFormat(context, *static_cast<const RyPrintingOutput *>(value), r_text);
}

void FreeOutput(RyExecContext &, void *value)
{
    RyExecPrinting::OutputFree(*static_cast<RyPrintingOutput *>(value));
}

} // namespace

// The size and the three functions must all concern the same struct. Since the functions take void
// pointers, the compiler will not notice a range function put into the output table, or a sizeof
// of the wrong type.
const RyPropertyCustomInfo kRyPrintingPageRangesType = {"Printing.PrinterPageRange",
                                                        sizeof(RyPrintingPageRanges), ParseRanges,
                                                        FormatRanges, FreeRanges};
const RyPropertyCustomInfo kRyPrintingOutputType = {
    "Printer.PrintDeviceOutput", sizeof(RyPrintingOutput), ParseOutput, FormatOutput, FreeOutput};
