// The engine's printer: every setting that print commands start from (paper, margins,
// orientation, copies, page ranges, output, the layout of cards on the page) and the print job
// (nested opens, close, cancel, reset, page breaks, anchors, links, bookmarks and the layout of
// each card). A platform printer derives from it for the printing system it drives and hands out
// the printing device a job draws through; this base drives none, so its jobs fail. Printing
// the cards themselves needs the stacks, and is the runtime library's, over `PlaceCard`,
// `BeginCard` and `EndCard`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/values/value.h"
#include "platform/interface/screen_types.h"

class RyContext;

// {left, top, right, bottom}: card coordinates for a source, page points for a destination.
struct RyPrinterRect
{
    double left;
    double top;
    double right;
    double bottom;
};

// The printable area's distance from each edge of the page, in points.
struct RyPrinterMargins
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// An inclusive range of page numbers.
struct RyPrinterPageRange
{
    int32_t from;
    int32_t to;
};

enum RyPrinterDeviceStatus : int32_t
{
    kRyPrinterDeviceOk = 0,
    kRyPrinterDeviceCancelled = 2,
    kRyPrinterDeviceError = 3,
};

enum RyPrinterOutputKind : int32_t
{
    kRyPrinterOutputPreview = 0,
    kRyPrinterOutputDevice = 1,
    kRyPrinterOutputFile = 2,
    kRyPrinterOutputSystem = 4,
};

enum RyPrinterOrientation : int32_t
{
    kRyPrinterPortrait = 0,
    kRyPrinterReversePortrait = 1,
    kRyPrinterLandscape = 2,
    kRyPrinterReverseLandscape = 3,
};

enum RyPrinterDuplex : int32_t
{
    kRyPrinterDuplexNone = 0,
    kRyPrinterDuplexShortEdge = 1,
    kRyPrinterDuplexLongEdge = 2,
};

// Bits of the printer's features.
enum RyPrinterFeature : uint32_t
{
    kRyPrinterFeatureCollate = 1u << 0,
    kRyPrinterFeatureCopies = 1u << 1,
    kRyPrinterFeatureColor = 1u << 2,
    kRyPrinterFeatureDuplex = 1u << 3,
};

enum RyPrinterLinkType : int32_t
{
    kRyPrinterLinkNone = 0,
    kRyPrinterLinkAnchor = 1,
    kRyPrinterLinkUrl = 2,
};

// The range counts that are not a list.
enum : int32_t
{
    kRyPrinterRangesAll = 0,
    kRyPrinterRangesCurrent = -1,
    kRyPrinterRangesSelection = -2,
};

enum RyPrinterJobState : int32_t
{
    kRyPrinterJobRunning = 0,
    kRyPrinterJobCancelled = 1,
    kRyPrinterJobFailed = 2,
};

// The options of a job to a destination, UTF-8 names and values in pairs.
struct RyPrinterOptions
{
    std::vector<std::string> names;
    std::vector<std::string> values;
    // A value was neither a name nor a string: the document cannot begin.
    bool refused = false;
};

// The text a failed job leaves in the result.
inline constexpr const char *kRyPrinterJobFailedText = "printing failed";

// What a job draws through: each card drawn into a context it hands out, then replayed onto the
// page; page breaks, anchors, links and bookmarks. Every answer but the error is a status.
class RyPrinterDevice
{
  public:
    RyPrinterDevice() = default;
    RyPrinterDevice(const RyPrinterDevice &) = delete;
    RyPrinterDevice &operator=(const RyPrinterDevice &) = delete;
    virtual ~RyPrinterDevice();

    virtual const char *GetError() const = 0;
    virtual RyPrinterDeviceStatus Cancel() = 0;
    // Emits the current page.
    virtual RyPrinterDeviceStatus Show() = 0;
    virtual RyPrinterDeviceStatus
    Begin(const RyPrinterRect &source, const RyPrinterRect &destination, RyContext *&r_context) = 0;
    virtual RyPrinterDeviceStatus End(RyContext *context) = 0;
    virtual RyPrinterDeviceStatus Anchor(const char *name, double x, double y) = 0;
    virtual RyPrinterDeviceStatus Link(const char *target, const RyPrinterRect &area,
                                       RyPrinterLinkType type) = 0;
    virtual RyPrinterDeviceStatus Bookmark(const char *title, double x, double y, int32_t depth,
                                           bool closed) = 0;
};

class RyPrinter
{
  public:
    RyPrinter() = default;
    RyPrinter(const RyPrinter &) = delete;
    RyPrinter &operator=(const RyPrinter &) = delete;
    virtual ~RyPrinter();

    // Every setting to its default and no job, then the platform's default printer.
    void Reset();
    // Lets go of the strings, the ranges and the platform's printer.
    void Finalize();

    // Settings. The setters of what the platform's form carries flag the settings as changed
    // when the value differs; the others never do.
    [[nodiscard]] bool SetOutput(RyPrinterOutputKind kind, const char *path);
    [[nodiscard]] bool SetCommand(const char *command);
    [[nodiscard]] bool SetFontTable(const char *table);
    [[nodiscard]] bool SetJobTitle(const char *title);
    void SetPaperSize(int32_t width, int32_t height);
    void SetOrientation(RyPrinterOrientation orientation);
    void SetPaperScale(double scale);
    void SetCopies(uint32_t copies);
    void SetCollate(bool collate);
    void SetDuplex(RyPrinterDuplex duplex);
    void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetColor(bool color) { m_color = color; }
    void SetCardBorders(bool borders) { m_card_borders = borders; }
    void SetGutters(int32_t vertical, int32_t horizontal);
    void SetRowsFirst(bool rows_first) { m_rows_first = rows_first; }
    // Negative scales are ignored.
    void SetCardScale(double scale);
    // Copies the ranges (none for a count below 1).
    [[nodiscard]] bool SetPageRanges(int32_t count, const RyPrinterPageRange *ranges);
    // False, the printer unchanged, for a printer or settings the platform does not know.
    [[nodiscard]] bool SetName(RyStringRef name);
    [[nodiscard]] bool SetSettings(RyDataRef settings);

    RyPrinterOutputKind GetOutputKind() const { return m_output_kind; }
    const char *GetOutputFile() const { return m_output_file.get(); }
    const char *GetCommand() const { return m_command.get(); }
    const char *GetFontTable() const { return m_font_table.get(); }
    const char *GetJobTitle() const { return m_job_title.get(); }
    int32_t GetPaperWidth() const { return m_paper_width; }
    int32_t GetPaperHeight() const { return m_paper_height; }
    RyPrinterOrientation GetOrientation() const { return m_orientation; }
    RyPrinterMargins GetMargins() const { return m_margins; }
    double GetPaperScale() const { return m_paper_scale; }
    uint32_t GetCopies() const { return m_copies; }
    bool GetCollate() const { return m_collate; }
    RyPrinterDuplex GetDuplex() const { return m_duplex; }
    bool GetColor() const { return m_color; }
    bool GetCardBorders() const { return m_card_borders; }
    int32_t GetVerticalGutter() const { return m_gutters[0]; }
    int32_t GetHorizontalGutter() const { return m_gutters[1]; }
    double GetCardScale() const { return m_card_scale; }
    bool GetRowsFirst() const { return m_rows_first; }
    int32_t GetPageRangeCount() const { return m_range_count; }
    const RyPrinterPageRange *GetPageRanges() const { return m_ranges.get(); }
    bool GetSettingsChanged() const { return m_settings_changed; }
    // These bring the platform's form up to date first.
    uint32_t GetFeatures();
    RyRectangle GetPageRectangle();
    // The paper at the paper scale, turned for landscape.
    RyRectangle GetPaperRectangle() const;
    [[nodiscard]] bool GetName(RyStringRef &r_name) { return DoGetName(r_name); }
    [[nodiscard]] bool GetSettings(RyDataRef &r_settings) { return DoGetSettings(r_settings); }

    // The system's dialogs: an empty answer when done, "cancel" when cancelled, "unable to open
    // dialog" when it failed; both need the system's selectors allowed and a screen with print
    // dialogs, else "non-system page setup dialogs not supported".
    const char *ChoosePrinter(bool as_sheet, bool system_selector);
    const char *ChoosePaper(bool as_sheet, bool system_selector);
    // Whether the screen offers the system's print and page-setup dialogs.
    static bool ScreenHasPrintDialogs();

    // The job. Each operation answers the job's state for the result: running clears it,
    // cancelled gives "Cancel", failed the failure text. A job's title is its own or, when it has
    // none, the one given.
    RyPrinterJobState Open(const char *fallback_title);
    RyPrinterJobState Close();
    RyPrinterJobState Cancel();
    RyPrinterJobState ResetJob();
    RyPrinterJobState Break();
    RyPrinterJobState MakeAnchor(const char *name, double x, double y);
    RyPrinterJobState MakeLink(const char *target, const RyPrinterRect &area,
                               RyPrinterLinkType type);
    RyPrinterJobState MakeBookmark(const char *title, double x, double y, int32_t depth,
                                   bool closed);

    uint32_t GetOpenCount() const { return m_open_count; }
    RyPrinterJobState GetJobState() const { return m_job_state; }
    uint32_t GetPageNumber() const { return m_page_number; }
    // A job open and not ended by a cancel or a failure.
    bool IsJobRunning() const { return m_job_state == kRyPrinterJobRunning && m_device; }
    // No ranges, or the current page is in them; "current" and "selection" want the first.
    bool IsPageWanted() const;

    // A card of the size (before the card scale) on the page: starts a new page when it does not
    // fit, showing the page left when it was wanted, and answers where the card goes.
    RyPrinterRect PlaceCard(double width, double height);
    // Where the next card goes and whether a new page starts for it, without moving on.
    bool LayoutCard(int32_t width, int32_t height, RyPrinterRect &r_destination) const;
    // The device's context for drawing a card, and its replay onto the page; false when the job
    // does not run, the page is not wanted, or the device refused (which ends the job).
    [[nodiscard]] bool BeginCard(const RyPrinterRect &source, const RyPrinterRect &destination,
                                 RyContext *&r_context);
    void EndCard(RyContext *context);

  protected:
    // The platform's side, in the order the job calls them.
    virtual void DoReset();
    virtual void DoFinalize();
    virtual bool DoSetName(RyStringRef name);
    virtual bool DoSetSettings(RyDataRef settings);
    virtual bool DoGetName(RyStringRef &r_name);
    virtual bool DoGetSettings(RyDataRef &r_settings);
    // Brings the platform's form up to date with the settings and reads back the features and
    // the printable area.
    virtual void DoSync();
    // 0 done, 1 cancelled, 2 failed; without dialogs of its own a printer answers 2.
    virtual int32_t DoPrinterSetup(bool as_sheet);
    virtual int32_t DoPageSetup(bool as_sheet);
    virtual RyPrinterDeviceStatus DoBeginPrint(const char *title, RyPrinterDevice *&r_device);
    // Ends the document and deletes the device.
    virtual RyPrinterDeviceStatus DoEndPrint(RyPrinterDevice *device);

    void SetFeatures(uint32_t features) { m_features = features; }
    void SetPageRectangle(RyRectangle page) { m_page = page; }

  private:
    void Handle(RyPrinterDeviceStatus status);
    void Advance(int32_t width, int32_t height);
    void ResetLayout();

    bool m_settings_changed = true;
    RyPrinterOutputKind m_output_kind = kRyPrinterOutputPreview;
    std::unique_ptr<char[]> m_output_file;
    std::unique_ptr<char[]> m_command;
    std::unique_ptr<char[]> m_font_table;
    RyRectangle m_page = {0, 0, 612, 792};
    uint32_t m_features = 0;
    int32_t m_paper_width = 612;
    int32_t m_paper_height = 792;
    RyPrinterOrientation m_orientation = kRyPrinterPortrait;
    RyPrinterMargins m_margins = {72, 72, 72, 72};
    double m_paper_scale = 1.0;
    uint32_t m_copies = 1;
    bool m_collate = false;
    std::unique_ptr<char[]> m_job_title;
    RyPrinterDuplex m_duplex = kRyPrinterDuplexNone;
    bool m_color = true;
    int32_t m_range_count = 0;
    std::unique_ptr<RyPrinterPageRange[]> m_ranges;
    bool m_card_borders = false;
    int32_t m_gutters[2] = {36, 36};
    double m_card_scale = 1.0;
    bool m_rows_first = true;
    uint32_t m_open_count = 0;
    int32_t m_layout_x = 72;
    int32_t m_layout_y = 72;
    int32_t m_layout_extent = 0;
    RyPrinterJobState m_job_state = kRyPrinterJobRunning;
    uint32_t m_page_number = 0;
    RyPrinterDevice *m_device = nullptr;
    RyDataRef m_settings = nullptr;
};
