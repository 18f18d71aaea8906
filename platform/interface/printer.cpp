// The printer's settings, its print job and the layout of cards on its pages.
#include "platform/interface/printer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "platform/interface/screen_context.h"

namespace
{

// Replaces the string by a copy of the text (none for null); false, the string unchanged, when
// there is no memory for it.
bool Replace(std::unique_ptr<char[]> &r_string, const char *text)
{
    // The null branch has to come first, since strlen cannot take a null pointer. An empty text is
    // kept as a string of its own, distinct from none.
    if (text == nullptr)
    {
        r_string.reset();
        return true;
    }
    size_t length = strlen(text);
    // The copy is finished before the old string is released, so a failed allocation leaves the
    // setting as it was, and the text may even be the string being replaced. The extra byte
    // carries the terminator over.
    std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
    if (!copy) return false;
    memcpy(copy.get(), text, length + 1);
    r_string = std::move(copy);
    return true;
}

// Card sizes on the page are whole points, rounded up.
int32_t Scaled(double size, double scale)
{
    // A card 100.2 points wide at scale 0.5 gives 50.1 and takes 51 points. Sizes beyond the
    // int32_t range stop at INT32_MAX, because converting a larger double would be undefined.
    double scaled = std::ceil(size * scale);
    return scaled > double(INT32_MAX) ? INT32_MAX : int32_t(scaled);
}

} // namespace

RyPrinterDevice::~RyPrinterDevice() = default;

// A device still held is deleted without DoEndPrint: once destruction has reached this class, a
// virtual call no longer arrives at a derived platform's override. A job has to be closed earlier
// for its document to be ended.
RyPrinter::~RyPrinter()
{
    if (m_device != nullptr) delete m_device;
    if (m_settings != nullptr) RyValueRelease(m_settings);
}

void RyPrinter::Reset()
{
    // This deletes the device without ending its document; ResetJob closes the job first, so by
    // then no device is left here.
    if (m_device != nullptr) delete m_device;
    m_device = nullptr;
    m_open_count = 0;
    m_job_state = kRyPrinterJobRunning;
    m_output_file.reset();
    m_command.reset();
    m_font_table.reset();
    m_job_title.reset();
    m_ranges.reset();
    m_settings_changed = true;
    m_output_kind = kRyPrinterOutputPreview;
    m_page = {0, 0, 612, 792};
    m_features = 0;
    m_paper_width = 612;
    m_paper_height = 792;
    m_orientation = kRyPrinterPortrait;
    m_margins = {72, 72, 72, 72};
    m_paper_scale = 1.0;
    m_copies = 1;
    m_collate = false;
    m_duplex = kRyPrinterDuplexNone;
    m_color = true;
    m_range_count = 0;
    m_card_borders = false;
    m_gutters[0] = m_gutters[1] = 36;
    m_card_scale = 1.0;
    m_rows_first = true;
    m_page_number = 0;
    // The layout starts at the margins, so this must follow their assignment above.
    ResetLayout();
    // The platform's part runs last and finds the defaults already in place.
    DoReset();
}

void RyPrinter::Finalize()
{
    m_output_file.reset();
    m_command.reset();
    m_font_table.reset();
    m_job_title.reset();
    m_ranges.reset();
    // The count has to go with the array: IsPageWanted would otherwise index ranges that are no
    // longer there.
    m_range_count = 0;
    DoFinalize();
}

bool RyPrinter::SetOutput(RyPrinterOutputKind kind, const char *path)
{
    // The path is replaced before the kind is stored, so on failure the old kind and the old file
    // stay together. A null path clears the file.
    if (!Replace(m_output_file, path)) return false;
    m_output_kind = kind;
    return true;
}

bool RyPrinter::SetCommand(const char *command)
{
    // An empty command counts as none, so GetCommand answers null for it rather than an empty
    // string.
    return Replace(m_command, command != nullptr && *command == '\0' ? nullptr : command);
}

bool RyPrinter::SetFontTable(const char *table)
{
    return Replace(m_font_table, table);
}

bool RyPrinter::SetJobTitle(const char *title)
{
    return Replace(m_job_title, title);
}

void RyPrinter::SetPaperSize(int32_t width, int32_t height)
{
    if (width == m_paper_width && height == m_paper_height) return;
    m_paper_width = width;
    m_paper_height = height;
    m_settings_changed = true;
}

void RyPrinter::SetOrientation(RyPrinterOrientation orientation)
{
    if (orientation == m_orientation) return;
    m_orientation = orientation;
    m_settings_changed = true;
}

void RyPrinter::SetPaperScale(double scale)
{
    if (scale == m_paper_scale) return;
    m_paper_scale = scale;
    m_settings_changed = true;
}

void RyPrinter::SetCopies(uint32_t copies)
{
    if (copies == m_copies) return;
    m_copies = copies;
    m_settings_changed = true;
}

void RyPrinter::SetCollate(bool collate)
{
    if (collate == m_collate) return;
    m_collate = collate;
    m_settings_changed = true;
}

void RyPrinter::SetDuplex(RyPrinterDuplex duplex)
{
    if (duplex == m_duplex) return;
    m_duplex = duplex;
    m_settings_changed = true;
}

void RyPrinter::SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_margins = {left, top, right, bottom};
}

void RyPrinter::SetGutters(int32_t vertical, int32_t horizontal)
{
    m_gutters[0] = vertical;
    m_gutters[1] = horizontal;
}

void RyPrinter::SetCardScale(double scale)
{
    // Zero is accepted. A NaN fails the comparison and is ignored like a negative scale.
    if (scale >= 0) m_card_scale = scale;
}

bool RyPrinter::SetPageRanges(int32_t count, const RyPrinterPageRange *ranges)
{
    std::unique_ptr<RyPrinterPageRange[]> copy;
    if (count > 0)
    {
        copy.reset(new (std::nothrow) RyPrinterPageRange[size_t(count)]);
        if (!copy) return false;
        // The caller keeps its own array; the printer reads only this copy afterwards.
        std::copy(ranges, ranges + count, copy.get());
    }
    m_ranges = std::move(copy);
    // A negative count is stored as given, with no array: it is how "current" and "selection"
    // reach IsPageWanted.
    m_range_count = count;
    return true;
}

bool RyPrinter::SetName(RyStringRef name)
{
    return DoSetName(name);
}

bool RyPrinter::SetSettings(RyDataRef settings)
{
    // Missing or empty settings select the default printer, which is the one with the empty name.
    if (settings == nullptr || RyDataGetLength(settings) == 0) return DoSetName(kRyEmptyString);
    return DoSetSettings(settings);
}

uint32_t RyPrinter::GetFeatures()
{
    // The platform's form is synced lazily, and one flag serves both this and GetPageRectangle:
    // after several setters, whichever is asked first calls DoSync once and the other reuses the
    // result.
    if (m_settings_changed) DoSync();
    m_settings_changed = false;
    return m_features;
}

RyRectangle RyPrinter::GetPageRectangle()
{
    if (m_settings_changed) DoSync();
    m_settings_changed = false;
    return m_page;
}

RyRectangle RyPrinter::GetPaperRectangle() const
{
    auto side = [this](int32_t length)
    {
        // Dividing by the scale makes the paper larger in layout points as the print shrinks: 612
        // points at scale 0.5 give 1224, and at 1.5 give 408. The clamp comes before the cast
        // because a double outside the uint16_t range has no defined conversion.
        double scaled = std::ceil(length / m_paper_scale);
        return uint16_t(std::clamp(scaled, 0.0, double(UINT16_MAX)));
    };
    uint16_t width = side(m_paper_width);
    uint16_t height = side(m_paper_height);
    if (m_orientation == kRyPrinterLandscape || m_orientation == kRyPrinterReverseLandscape)
        std::swap(width, height);
    return {0, 0, width, height};
}

// Takes the status of the device calls and is where a job stops running. Anything but ok or
// cancelled counts as a failure. The device may be gone on return, so callers test IsJobRunning
// again before using m_device.
void RyPrinter::Handle(RyPrinterDeviceStatus status)
{
    if (status == kRyPrinterDeviceOk) return;
    m_job_state =
        status == kRyPrinterDeviceCancelled ? kRyPrinterJobCancelled : kRyPrinterJobFailed;
    if (m_device != nullptr)
    {
        // The member is cleared before the document is ended, so the device cannot be ended twice.
        // The answer of DoEndPrint is dropped here: the status that stopped the job has already
        // set its state.
        RyPrinterDevice *device = m_device;
        m_device = nullptr;
        (void)DoEndPrint(device);
    }
}

void RyPrinter::ResetLayout()
{
    m_layout_x = m_margins.left;
    m_layout_y = m_margins.top;
    m_layout_extent = 0;
}

RyPrinterJobState RyPrinter::Open(const char *fallback_title)
{
    if (m_open_count == 0)
    {
        if (m_job_state == kRyPrinterJobRunning)
        {
            // The job's own title wins even when it is empty; only a missing one gives way to the
            // fallback.
            const char *title = m_job_title ? m_job_title.get() : fallback_title;
            RyPrinterDevice *device = nullptr;
            RyPrinterDeviceStatus status = DoBeginPrint(title != nullptr ? title : "", device);
            // The device is stored before the status is handled, so one handed out along with an
            // error is still passed to DoEndPrint by Handle.
            m_device = device;
            // A device that answers well must be there to draw through.
            if (status == kRyPrinterDeviceOk && device == nullptr) status = kRyPrinterDeviceError;
            Handle(status);
        }
        ResetLayout();
        m_page_number = 1;
    }
    // The open is counted even when the job failed to begin, so each Open needs its Close whatever
    // state it answered.
    m_open_count += 1;
    return m_job_state;
}

RyPrinterJobState RyPrinter::Close()
{
    // A Close without an Open changes nothing and answers running.
    if (m_open_count == 0) return kRyPrinterJobRunning;
    m_open_count -= 1;
    if (m_open_count > 0) return m_job_state;
    if (m_job_state == kRyPrinterJobRunning && m_device != nullptr)
    {
        RyPrinterDevice *device = m_device;
        m_device = nullptr;
        // m_device is already null here, so a failing end only sets the job's state and Handle
        // does not end the device again.
        Handle(DoEndPrint(device));
    }
    RyPrinterJobState state = m_job_state;
    // The outcome is handed out once, by the outermost Close; the state then returns to running so
    // that the next Open can begin a new job.
    m_job_state = kRyPrinterJobRunning;
    return state;
}

RyPrinterJobState RyPrinter::Cancel()
{
    if (m_open_count > 0 && IsJobRunning()) Handle(m_device->Cancel());
    return m_job_state;
}

RyPrinterJobState RyPrinter::ResetJob()
{
    RyPrinterJobState state = m_job_state;
    if (m_open_count > 0)
    {
        // The state is taken before the closes, because the last of them sets m_job_state back to
        // running.
        state = Cancel();
        while (m_open_count > 0)
            (void)Close();
    }
    Finalize();
    Reset();
    return state;
}

bool RyPrinter::IsPageWanted() const
{
    if (m_range_count == kRyPrinterRangesAll) return true;
    // "current" and "selection" are what a print dialog offers beside page numbers. Every run
    // of cards starts at the stack's current card, so the page that holds it, and what is
    // selected on it, is the first: only that page prints.
    if (m_range_count < 0) return m_page_number == 1;
    // Ranges may overlap or come in any order, as one match is enough: with 1 to 2 and 5 to 5,
    // page 5 is wanted and page 3 is not. Both sides are compared as 64-bit values, so the
    // unsigned page number cannot turn negative.
    for (int32_t index = 0; index < m_range_count; ++index)
        if (int64_t(m_page_number) >= m_ranges[index].from &&
            int64_t(m_page_number) <= m_ranges[index].to)
            return true;
    return false;
}

// The inner Open and Close make this work with or without a job. Inside one they only nest;
// outside, they begin a job, emit its single page and end it.
RyPrinterJobState RyPrinter::Break()
{
    (void)Open(nullptr);
    if (IsJobRunning())
    {
        if (IsPageWanted()) Handle(m_device->Show());
        // An unwanted page is counted without being shown, so page numbers follow the layout and
        // not the sheets that come out.
        m_page_number += 1;
        ResetLayout();
    }
    return Close();
}

RyPrinterJobState RyPrinter::MakeAnchor(const char *name, double x, double y)
{
    (void)Open(nullptr);
    // On an unwanted page the anchor is dropped and the job goes on.
    if (IsJobRunning() && IsPageWanted()) Handle(m_device->Anchor(name, x, y));
    return Close();
}

RyPrinterJobState RyPrinter::MakeLink(const char *target, const RyPrinterRect &area,
                                      RyPrinterLinkType type)
{
    (void)Open(nullptr);
    if (IsJobRunning() && IsPageWanted()) Handle(m_device->Link(target, area, type));
    return Close();
}

RyPrinterJobState RyPrinter::MakeBookmark(const char *title, double x, double y, int32_t depth,
                                          bool closed)
{
    (void)Open(nullptr);
    if (IsJobRunning() && IsPageWanted()) Handle(m_device->Bookmark(title, x, y, depth, closed));
    return Close();
}

bool RyPrinter::LayoutCard(int32_t width, int32_t height, RyPrinterRect &r_destination) const
{
    // The sums are done in 64 bits, since a scaled card may be as large as INT32_MAX.
    int64_t max_x = int64_t(m_paper_width) - m_margins.right;
    int64_t max_y = int64_t(m_paper_height) - m_margins.bottom;
    int64_t x = m_layout_x;
    int64_t y = m_layout_y;
    bool new_page = false;
    // A card at the page's starting corner is placed even when it is larger than the page. Testing
    // it for fit would ask for a new page each time, and no page would ever hold it.
    if (x != m_margins.left || y != m_margins.top)
    {
        if (m_rows_first && x + width > max_x)
        {
            // With the default paper, margins and gutters the limits are 540 and 720. Cards of 200
            // by 150 go at x 72 and 308; a third would end at 744, so it wraps to y = 72 + 36 +
            // 150 = 258. Rows follow at 258 and 444; the next, at 630, would end at 780, so the
            // seventh card starts a new page.
            y += int64_t(m_gutters[0]) + m_layout_extent;
            x = m_margins.left;
            if (y + height > max_y) new_page = true;
        }
        else if (!m_rows_first && y + height > max_y)
        {
            // Columns mirror the rows: the horizontal gutter and the widest card of the column
            // give the next x.
            x += int64_t(m_gutters[1]) + m_layout_extent;
            y = m_margins.top;
            if (x + width > max_x) new_page = true;
        }
        if (new_page)
        {
            x = m_margins.left;
            y = m_margins.top;
        }
    }
    r_destination = {double(x), double(y), double(x + width), double(y + height)};
    return new_page;
}

void RyPrinter::Advance(int32_t width, int32_t height)
{
    if (m_rows_first)
    {
        // The extent is the tallest card of the row so far, or the widest of the column, so the
        // next row or column clears all of them.
        m_layout_extent = std::max(m_layout_extent, height);
        m_layout_x =
            int32_t(std::min<int64_t>(INT32_MAX, int64_t(m_layout_x) + m_gutters[1] + width));
    }
    else
    {
        m_layout_extent = std::max(m_layout_extent, width);
        m_layout_y =
            int32_t(std::min<int64_t>(INT32_MAX, int64_t(m_layout_y) + m_gutters[0] + height));
    }
}

RyPrinterRect RyPrinter::PlaceCard(double width, double height)
{
    int32_t scaled_width = Scaled(width, m_card_scale);
    int32_t scaled_height = Scaled(height, m_card_scale);
    RyPrinterRect destination;
    bool new_page = LayoutCard(scaled_width, scaled_height, destination);
    // LayoutCard reports only new pages, so a wrap is recognised by the destination differing from
    // the stored position.
    bool new_row = destination.left != m_layout_x || destination.top != m_layout_y;
    if (new_page)
    {
        // The page being left is tested and shown before its number moves on. The numbering
        // advances even when no job runs.
        if (IsJobRunning() && IsPageWanted()) Handle(m_device->Show());
        m_page_number += 1;
    }
    if (new_page || new_row)
    {
        m_layout_x = int32_t(destination.left);
        m_layout_y = int32_t(destination.top);
        // The extent of the row just left must not carry over; Advance then raises it to at least
        // this card's own size.
        m_layout_extent = new_page ? 0 : (m_rows_first ? scaled_height : scaled_width);
    }
    Advance(scaled_width, scaled_height);
    return destination;
}

bool RyPrinter::BeginCard(const RyPrinterRect &source, const RyPrinterRect &destination,
                          RyContext *&r_context)
{
    if (!IsJobRunning() || !IsPageWanted()) return false;
    RyContext *context = nullptr;
    Handle(m_device->Begin(source, destination, context));
    // Handle may have ended the job and deleted the device, so the state is tested again. The
    // caller's r_context is written only when the answer is true.
    if (!IsJobRunning() || context == nullptr) return false;
    r_context = context;
    return true;
}

void RyPrinter::EndCard(RyContext *context)
{
    // If the job stopped while the card was being drawn, its device is gone and there is nothing
    // left to replay the card onto.
    if (IsJobRunning()) Handle(m_device->End(context));
}

// The base drives no printing system: it knows only the default printer, which has no name,
// keeps the settings data it is given, and fails every job.
void RyPrinter::DoReset() {}

void RyPrinter::DoFinalize()
{
    if (m_settings != nullptr) RyValueRelease(m_settings);
    m_settings = nullptr;
}

bool RyPrinter::DoSetName(RyStringRef name)
{
    return RyStringIsEmpty(name);
}

bool RyPrinter::DoSetSettings(RyDataRef settings)
{
    // The new data is retained before the old is released, so setting the same data again cannot
    // drop its last reference.
    RyValueRetain(settings);
    if (m_settings != nullptr) RyValueRelease(m_settings);
    m_settings = settings;
    return true;
}

bool RyPrinter::DoGetName(RyStringRef &r_name)
{
    // The caller receives a reference of its own, even to the shared empty string.
    r_name = RyValueRetain(kRyEmptyString);
    return true;
}

bool RyPrinter::DoGetSettings(RyDataRef &r_settings)
{
    r_settings = RyValueRetain(m_settings != nullptr ? m_settings : kRyEmptyData);
    return true;
}

void RyPrinter::DoSync()
{
    RyRectangle paper = GetPaperRectangle();
    // With no printing system to ask, the whole paper counts as printable, and the features stay
    // as they are.
    m_page = paper;
}

int32_t RyPrinter::DoPrinterSetup(bool)
{
    return 2;
}

int32_t RyPrinter::DoPageSetup(bool)
{
    return 2;
}

RyPrinterDeviceStatus RyPrinter::DoBeginPrint(const char *, RyPrinterDevice *&r_device)
{
    r_device = nullptr;
    // The error makes Open mark the job failed at once, with no device to end.
    return kRyPrinterDeviceError;
}

RyPrinterDeviceStatus RyPrinter::DoEndPrint(RyPrinterDevice *device)
{
    // The job has already let go of the pointer, so this is the device's last owner.
    delete device;
    return kRyPrinterDeviceOk;
}

namespace
{

// The screen feature of the system's print dialogs.
constexpr uint32_t kFeaturePrintDialogs = 3;

const char *DialogAnswer(int32_t answer)
{
    return answer == 0 ? "" : answer == 1 ? "cancel" : "unable to open dialog";
}

bool HasSystemDialogs(bool system_selector)
{
    return system_selector && RyPrinter::ScreenHasPrintDialogs();
}

constexpr const char *kNoSystemDialogs = "non-system page setup dialogs not supported";

} // namespace

bool RyPrinter::ScreenHasPrintDialogs()
{
    return RyScreenContextGet().HasFeature(kFeaturePrintDialogs);
}

const char *RyPrinter::ChoosePrinter(bool as_sheet, bool system_selector)
{
    if (!HasSystemDialogs(system_selector)) return kNoSystemDialogs;
    // The sync is unconditional, so the dialog opens on the current settings. It leaves the
    // changed flag alone.
    DoSync();
    return DialogAnswer(DoPrinterSetup(as_sheet));
}

const char *RyPrinter::ChoosePaper(bool as_sheet, bool system_selector)
{
    if (!HasSystemDialogs(system_selector)) return kNoSystemDialogs;
    DoSync();
    return DialogAnswer(DoPageSetup(as_sheet));
}
