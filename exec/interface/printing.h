// The runtime library's printing routines: the print job commands, the printer dialogs and the
// printing properties, all over the current printer.
#pragma once

#include <cstdint>

#include "platform/interface/printer.h"
#include "script/enum_tables.h"
#include "script/exec_context.h"
#include "script/property_table.h"

class RyCard;
class RyStack;

// "printranges": the count (0 all, -1 current, -2 selection) and the ranges, owned.
struct RyPrintingPageRanges
{
    int32_t count;
    RyPrinterPageRange *ranges;
};

// "printeroutput": the kind and, for a file, its path (owned, null for none).
struct RyPrintingOutput
{
    RyPrinterOutputKind kind;
    RyStringRef path;
};

extern const RyEnumTable kRyPrintingFeaturesSet;
extern const RyEnumTable kRyPrintingOrientationEnum;
extern const RyEnumTable kRyPrintingDuplexEnum;
extern const RyPropertyCustomInfo kRyPrintingPageRangesType;
extern const RyPropertyCustomInfo kRyPrintingOutputType;

struct RyExecPrinting
{
    // "open printing", "close printing", "cancel printing", "reset printing": the job on the
    // current printer; closing, cancelling and resetting make the system printer current again
    // when another one printed.
    static void ExecOpenPrinting(RyExecContext &context);
    // "open printing with dialog": the system's print dialog first; an answer but done puts
    // "Cancel" into the result and opens nothing.
    static void ExecOpenPrintingWithDialog(RyExecContext &context, bool sheet);
    // "open printing to": a printer of the type ("pdf") writing to the file with the options
    // (null for none) becomes current and opens its job; 709 for a type there is none of.
    static void ExecOpenPrintingToDestination(RyExecContext &context, RyStringRef type,
                                              RyStringRef file, RyArrayRef options);
    static void ExecClosePrinting(RyExecContext &context);
    static void ExecCancelPrinting(RyExecContext &context);
    static void ExecResetPrinting(RyExecContext &context);
    // "answer printer" and "answer page setup": printing must be allowed (684); the scripted
    // "Print Dialog" or "Page Setup Dialog" answers.
    static void ExecAnswerPrinter(RyExecContext &context, bool sheet);
    static void ExecAnswerPageSetup(RyExecContext &context, bool sheet);

    // "print break", "print anchor", "print link", "print bookmark".
    static void ExecPrintBreak(RyExecContext &context);
    static void ExecPrintAnchor(RyExecContext &context, RyStringRef name, RyPoint at);
    static void ExecPrintLink(RyExecContext &context, RyPrinterLinkType type, RyStringRef target,
                              RyRectangle area);
    static void ExecPrintBookmark(RyExecContext &context, RyStringRef title, RyPoint at,
                                  int32_t level, bool closed);
    // The cards: all or the marked ones of a stack, some from the default stack's current card,
    // one card, or one card into a rectangle of the page; a region (null for the whole card) is
    // the part of each card printed.
    static void ExecPrintAllCards(RyExecContext &context, RyStack *stack, bool marked,
                                  const RyRectangle *region);
    static void ExecPrintSomeCards(RyExecContext &context, uint32_t count,
                                   const RyRectangle *region);
    static void ExecPrintCard(RyExecContext &context, RyCard *card, const RyRectangle *region);
    static void ExecPrintCardIntoRect(RyExecContext &context, RyCard *card,
                                      const RyRectangle *region, RyRectangle destination);

    // The properties.
    static void GetAvailablePrinters(RyExecContext &context, RyStringRef &r_list);
    static void GetPrintCardBorders(RyExecContext &context, bool &r_value);
    static void SetPrintCardBorders(RyExecContext &context, bool value);
    static void GetPrintCollate(RyExecContext &context, bool &r_value);
    static void SetPrintCollate(RyExecContext &context, bool value);
    static void GetPrintColors(RyExecContext &context, bool &r_value);
    static void SetPrintColors(RyExecContext &context, bool value);
    static void GetPrintRotated(RyExecContext &context, bool &r_value);
    static void SetPrintRotated(RyExecContext &context, bool value);
    static void GetPrintRowsFirst(RyExecContext &context, bool &r_value);
    static void SetPrintRowsFirst(RyExecContext &context, bool value);
    static void GetPrintCommand(RyExecContext &context, RyStringRef &r_value);
    static void SetPrintCommand(RyExecContext &context, RyStringRef value);
    static void GetPrintFontTable(RyExecContext &context, RyStringRef &r_value);
    static void SetPrintFontTable(RyExecContext &context, RyStringRef value);
    static void GetPrintTitle(RyExecContext &context, RyStringRef &r_value);
    static void SetPrintTitle(RyExecContext &context, RyStringRef value);
    static void GetPrinterName(RyExecContext &context, RyStringRef &r_value);
    static void SetPrinterName(RyExecContext &context, RyStringRef value);
    static void GetPrintCopies(RyExecContext &context, int16_t &r_value);
    static void SetPrintCopies(RyExecContext &context, int16_t value);
    static void GetPrintScale(RyExecContext &context, double &r_value);
    static void SetPrintScale(RyExecContext &context, double value);
    static void GetPrintPaperScale(RyExecContext &context, double &r_value);
    static void SetPrintPaperScale(RyExecContext &context, double value);
    static void GetPrintDuplex(RyExecContext &context, uint32_t &r_value);
    static void SetPrintDuplex(RyExecContext &context, uint32_t value);
    static void GetPrintPaperOrientation(RyExecContext &context, uint32_t &r_value);
    static void SetPrintPaperOrientation(RyExecContext &context, uint32_t value);
    static void GetPrinterFeatures(RyExecContext &context, uint32_t &r_value);
    static void GetPrintGutters(RyExecContext &context, int32_t (&r_value)[2]);
    static void SetPrintGutters(RyExecContext &context, const int32_t (&value)[2]);
    static void GetPrintPaperSize(RyExecContext &context, int32_t (&r_value)[2]);
    static void SetPrintPaperSize(RyExecContext &context, const int32_t (&value)[2]);
    static void GetPrintMargins(RyExecContext &context, int32_t (&r_value)[4]);
    static void SetPrintMargins(RyExecContext &context, const int32_t (&value)[4]);
    static void GetPrintPaperRectangle(RyExecContext &context, RyRectangle &r_value);
    static void GetPrintRectangle(RyExecContext &context, RyRectangle &r_value);
    // Empty (null) outside a job.
    static void GetPrintPageNumber(RyExecContext &context, int16_t *&x_value);
    static void GetPrinterSettings(RyExecContext &context, RyDataRef &r_value);
    static void SetPrinterSettings(RyExecContext &context, RyDataRef value);
    static void GetPrintRanges(RyExecContext &context, RyPrintingPageRanges &r_value);
    static void SetPrintRanges(RyExecContext &context, const RyPrintingPageRanges &value);
    static void GetPrinterOutput(RyExecContext &context, RyPrintingOutput &r_value);
    static void SetPrinterOutput(RyExecContext &context, const RyPrintingOutput &value);

    // The custom types' text forms; a text that is none raises 438.
    static void PageRangesParse(RyExecContext &context, RyStringRef text,
                                RyPrintingPageRanges &r_value);
    static void PageRangesFormat(RyExecContext &context, const RyPrintingPageRanges &value,
                                 RyStringRef &r_text);
    static void PageRangesFree(RyPrintingPageRanges &x_value);
    static void OutputParse(RyExecContext &context, RyStringRef text, RyPrintingOutput &r_value);
    static void OutputFormat(RyExecContext &context, const RyPrintingOutput &value,
                             RyStringRef &r_text);
    static void OutputFree(RyPrintingOutput &x_value);
};
